#pragma once
// Opens the result screen gently: the card rises from below the screen and
// the dim behind it deepens after it, so the last bubbles stay readable for
// a moment instead of vanishing at once.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Engine {
class Image;
class RectTransform;
}  // namespace Engine

class RiseIn final : public Engine::Component {
public:
    // Authored.
    Engine::Ref<Engine::RectTransform> card;
    Engine::Ref<Engine::Image> dim;
    Engine::Vec2 rest;       // where the card comes to rest
    float dimAlpha = 0.35f;  // how dark the dim gets

    std::vector<std::string> UnwiredParts() const override;

protected:
    void OnEnable() override;
};
