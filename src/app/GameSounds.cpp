/*
 * Turns moments of play into sounds. LoadSoundTemplates fills the shared clip library and returns
 * a template for each clip that could be loaded; from then on clips are played by name through
 * PlayGameSound. GameSounds gets its cues in two ways: pointer events and the end of a level
 * arrive through subscriptions made in Awake, while the contact's typing flag is polled in Update
 * and compared with the frame before. The two meet in _conversationEnded, which the level event
 * sets and the next end of typing uses up.
 */
#include "src/app/GameSounds.h"

#include "engine/audio/AudioClip.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Json.h"
#include "engine/ui/Button.h"
#include "src/effects/SoundMute.h"
#include "src/game/GameManager.h"
#include "src/game/LevelController.h"
#include "src/interaction/ChainCell.h"
#include "src/interaction/DragAndDrop.h"
#include "src/messenger/MessagerController.h"

namespace App {

namespace {
// Quieter clips for the ones heard most often.
float VolumeOf(const std::string& name) {
    if (name == Sounds::Tap || name == Sounds::Typing) return 0.8f;
    return 1.0f;
}

// Answer tiles are the dragged ones (chain emojis are linked, not dragged).
bool IsTile(const Engine::GameObject& object) {
    return object.GetComponent<DragAndDrop>() != nullptr;
}
}  // namespace

const std::vector<std::string>& SoundNames() {
    // LoadSoundTemplates walks this list, so a constant added to Sounds gets no template until it
    // is added here too.
    static const std::vector<std::string> names{
        Sounds::Tap,       Sounds::TileLift, Sounds::TilePlace,       Sounds::WordRight,
        Sounds::WordWrong, Sounds::Send,     Sounds::MessageReceived, Sounds::Typing,
        Sounds::Sticker,   Sounds::Confetti, Sounds::Button,          Sounds::Star,
        Sounds::Coin};
    return names;
}

std::vector<AudioSourceTemplate> LoadSoundTemplates(const std::string& assetsDir) {
    std::vector<AudioSourceTemplate> templates;
    Engine::AudioClipLibrary& library = Engine::AudioClipLibrary::Shared();
    for (const std::string& name : SoundNames()) {
        const Engine::AudioClip* clip = library.Find(name);
        if (!clip) {
            const std::string path = assetsDir + "/sounds/" + name + ".wav";
            std::string error;
            std::unique_ptr<Engine::AudioClip> loaded = Engine::LoadWavClip(path, name, error);
            if (!loaded) {
                Engine::Log::Warning("cannot load the sound " + path + " (" + error +
                                     "); rebuild the sounds with tools/make-sounds");
                // The result can therefore be shorter than SoundNames(): match templates by clip,
                // not by position.
                continue;
            }
            // The library takes ownership and the template keeps a plain pointer, so the library
            // has to outlive the templates.
            clip = library.Add(std::move(loaded));
        }
        AudioSourceTemplate t;
        t.clip = clip;
        t.volume = VolumeOf(name);
        templates.push_back(t);
    }
    return templates;
}

void PlayGameSound(const char* clip) {
    SoundManager::TryPlay(clip);
}

void PlaySoundOnEnable::OnEnable() {
    if (!clip.empty()) PlayGameSound(clip.c_str());
}

void MuteButton::Awake() {
    // This listener captures nothing and needs no removal; the subscription below captures this
    // and is undone in OnDestroy.
    if (auto* button = GetGameObject().GetComponent<Engine::Button>())
        button->AddListener([] { SoundMute::Toggle(); });
    _changedToken = SoundMute::Changed().Subscribe([this](bool) { Refresh(); });
    // Shows the state the mute already has, without waiting for a change.
    Refresh();
}

void MuteButton::OnDestroy() {
    SoundMute::Changed().Unsubscribe(_changedToken);
}

void MuteButton::Refresh() {
    if (Engine::Text* label = _label.Get())
        label->SetText(SoundMute::IsMuted() ? "\U0001F507" : "\U0001F50A");
}

void GameSounds::Awake() {
    _pointerToken = Engine::EventSystem::Delivering().Subscribe(
        [this](Engine::PointerEventKind kind, Engine::GameObject& target) {
            OnPointerEvent(kind, target);
        });
    // Only notes the end; the sound waits until Update sees the typing stop.
    _finishedToken =
        GameManager::LevelFinished.Subscribe([this](bool, int, int) { _conversationEnded = true; });
}

void GameSounds::OnDestroy() {
    // Both handlers capture this, so neither subscription may outlive the component.
    Engine::EventSystem::Delivering().Unsubscribe(_pointerToken);
    GameManager::LevelFinished.Unsubscribe(_finishedToken);
}

void GameSounds::OnPointerEvent(Engine::PointerEventKind kind, Engine::GameObject& target) {
    using Kind = Engine::PointerEventKind;
    // The target is tested as a tile, then as a chain cell, then as a button. A tile returns in
    // every case, so it never makes the button sound as well.
    if (IsTile(target)) {
        if (!LevelController::canChangeLetters) return;
        if (kind == Kind::BeginDrag) PlayGameSound(Sounds::TileLift);
        // A tap sends the tile to its cell; a drag ends where it is set down.
        if (kind == Kind::EndDrag || kind == Kind::Click) PlayGameSound(Sounds::TilePlace);
        return;
    }
    if (kind == Kind::Down && target.GetComponent<ChainCell>()) {
        PlayGameSound(Sounds::Tap);
        return;
    }
    if (kind != Kind::Click) return;
    if (const Engine::Button* button = target.GetComponent<Engine::Button>();
        button && button->IsInteractable()) {
        const LevelController* controller = LevelController::Instance();
        // The send button is known by identity; without a controller each button gets the ordinary
        // sound.
        const bool send = controller && controller->_sentButton.Get() == button;
        PlayGameSound(send ? Sounds::Send : Sounds::Button);
    }
}

void GameSounds::Update() {
    using Engine::Input;
    using Engine::Key;
    if (Input::GetKey(Key::Control) && Input::GetKeyDown(Key::M)) SoundMute::Toggle();

    const MessagerController* chat = MessagerController::Instance();
    const bool typing = chat && chat->EnemyTyping;
    const double now = Engine::Time::GameTime();
    // Plays at once when typing starts, even if _nextTyping from an earlier spell still lies
    // ahead, then repeats when that time is reached.
    if (typing && (!_wasTyping || now >= _nextTyping)) {
        PlayGameSound(Sounds::Typing);
        const Engine::AudioClip* clip = Engine::AudioClipLibrary::Shared().Find(Sounds::Typing);
        // With the fallback length 0.6 and a pause of 0.25, a play at 10 allows the next at 10.85.
        _nextTyping = now + (clip ? clip->Length() : 0.6) + typingPause;
    }
    if (!typing && _wasTyping) {
        // The contact stopped typing because the message is there.
        PlayGameSound(_conversationEnded ? Sounds::Sticker : Sounds::MessageReceived);
        _conversationEnded = false;
    }
    // Has to stay last, since both tests above need the previous frame's value.
    _wasTyping = typing;
}

}  // namespace App
