#pragma once
// The header's mute control: its click toggles the mute, its label shows
// the state (also when Ctrl+M changed it).

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace Feedback {

class MuteButton : public Engine::Component {
public:
    // Authored.
    Engine::Ref<Engine::Text> _label;

    std::vector<std::string> UnwiredParts() const override;

protected:
    void Awake() override;

private:
    void Refresh();
};

}  // namespace Feedback
