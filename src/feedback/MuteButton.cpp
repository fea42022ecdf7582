/*
 * A click only flips the shared mute state; Refresh redraws the label when the change event
 * arrives.
 */
#include "src/feedback/MuteButton.h"

#include "engine/scene/Authored.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "src/effects/SoundMute.h"

namespace Feedback {

void MuteButton::Awake() {
    if (auto* button = GetGameObject().GetComponent<Engine::Button>())
        button->AddListener(*this, [] { SoundMute::Toggle(); });
    SoundMute::Changed().Subscribe(*this, [this](bool) { Refresh(); });
    // Draws the state the button starts in, without waiting for a first change.
    Refresh();
}

void MuteButton::Refresh() {
    if (Engine::Text* label = Engine::Authored(_label, *this, "_label"))
        label->SetText(SoundMute::IsMuted() ? "\U0001F507" : "\U0001F50A");
}

std::vector<std::string> MuteButton::UnwiredParts() const {
    return Engine::Unwired({{"_label", _label}});
}

}  // namespace Feedback
