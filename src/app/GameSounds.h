#pragma once
// The game's sounds: the clips (assets/sounds/NAME.wav) and the moments
// they accompany. GameSounds listens to what already happens (pointer
// events reaching tiles and buttons, the contact's typing flag, the end of
// a conversation) and plays the clip for it, so the components of play
// need not know about sound. It also takes Ctrl+M, the mute key.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "src/effects/SoundManager.h"

namespace App {

namespace Sounds {
inline constexpr const char* Tap = "tap";
inline constexpr const char* TileLift = "tile_lift";
inline constexpr const char* TilePlace = "tile_place";
inline constexpr const char* WordRight = "word_right";
inline constexpr const char* WordWrong = "word_wrong";
inline constexpr const char* Send = "send";
inline constexpr const char* MessageReceived = "message_received";
inline constexpr const char* Typing = "typing";
inline constexpr const char* Sticker = "sticker";
inline constexpr const char* Confetti = "confetti";
inline constexpr const char* Button = "button";
inline constexpr const char* Star = "star";
inline constexpr const char* Coin = "coin";
}  // namespace Sounds

// Every clip the game asks for.
const std::vector<std::string>& SoundNames();

// One template per clip, loaded from DIR/sounds/NAME.wav (clips are kept in
// the shared clip library, so a second scene reuses them). A clip that
// cannot be read is left out with one warning naming the file.
std::vector<AudioSourceTemplate> LoadSoundTemplates(const std::string& assetsDir);

class GameSounds : public Engine::Component {
public:
    // Gap between two plays of the typing clip while the contact types.
    float typingPause = 0.25f;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnPointerEvent(Engine::PointerEventKind kind, Engine::GameObject& target);

    Engine::EventToken _pointerToken = 0;
    Engine::EventToken _finishedToken = 0;
    bool _wasTyping = false;
    bool _conversationEnded = false;
    double _nextTyping = 0;
};

// Plays a clip on the scene's sound manager, if it has one.
void PlayGameSound(const char* clip);

// Plays its clip each time its object is shown (the result confetti).
class PlaySoundOnEnable : public Engine::Component {
public:
    std::string clip;

protected:
    void OnEnable() override;
};

// The header's mute control: its click toggles the mute, its label shows
// the state (also when Ctrl+M changed it).
class MuteButton : public Engine::Component {
public:
    Engine::Ref<Engine::Text> _label;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Refresh();
    Engine::EventToken _changedToken = 0;
};

}  // namespace App
