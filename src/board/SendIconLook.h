#pragma once
// The send control's plane: one colour while the reply can be sent, another
// while it cannot, following the button's state.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Engine {
class Button;
class Image;
}  // namespace Engine

class SendIconLook final : public Engine::Component {
public:
    // Authored.
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Image> icon;
    Engine::Color enabledColor = Engine::Color::White();
    Engine::Color disabledColor = Engine::Color::White();

    std::vector<std::string> UnwiredParts() const override;

protected:
    void Update() override;
};
