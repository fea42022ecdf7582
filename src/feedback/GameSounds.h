#pragma once
// The game's sounds and the moments they accompany. GameSounds listens to
// what already happens (pointer events reaching tiles and buttons, puzzles
// judged, chain links, coins landing, stars filling, the contact's typing,
// the end of a conversation) and plays the clip for it, so the components
// of play need not know about sound. It also takes Ctrl+M, the mute key.

#include <string>
#include <vector>

#include "engine/input/EventSystem.h"
#include "engine/scene/Component.h"
#include "src/effects/SoundManager.h"

namespace Feedback {

// One template per clip of SoundNames(), from the shared clip library (the
// backend reads the files at start-up and warns about any it cannot). A
// clip that is not there is left out.
std::vector<AudioSourceTemplate> SoundTemplates();

class GameSounds : public Engine::Component {
public:
    // Gap between two plays of the typing clip while the contact types.
    float typingPause = 0.25f;

protected:
    void Awake() override;
    void Update() override;

private:
    void OnPointerEvent(Engine::PointerEventKind kind, Engine::GameObject& target);

    bool _wasTyping = false;
    bool _conversationEnded = false;
    double _nextTyping = 0;
};

// Plays its clip each time its object is shown (the result confetti).
class PlaySoundOnEnable : public Engine::Component {
public:
    std::string clip;

    // An empty clip plays nothing.
    std::vector<std::string> UnwiredParts() const override;

protected:
    void OnEnable() override;
};

}  // namespace Feedback
