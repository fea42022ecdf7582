#pragma once
// While the contact types, the board area says so ("ZOE is typing", the
// dots counting up) instead of standing empty; it fades in and out.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"

namespace Engine {
class CanvasGroup;
class Text;
}  // namespace Engine

class TypingNote final : public Engine::Component {
public:
    // Authored.
    Engine::Ref<Engine::Text> label;
    Engine::Ref<Engine::CanvasGroup> group;

    std::vector<std::string> UnwiredParts() const override;

protected:
    void Start() override;

private:
    Engine::Routine Watch();
};
