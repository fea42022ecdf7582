#include "src/feedback/GameSounds.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "src/effects/SoundMute.h"
#include "src/feedback/Sounds.h"
#include "src/game/GameManager.h"
#include "src/game/LevelController.h"
#include "src/game/PlayEvents.h"
#include "src/interaction/ChainCell.h"
#include "src/interaction/ChainController.h"
#include "src/interaction/DragAndDrop.h"
#include "src/messenger/MessagerController.h"
#include "src/screens/CoinCounter.h"
#include "src/screens/ResultStars.h"

namespace Feedback {

namespace {
// Quieter clips for the ones heard most often.
float VolumeOf(const std::string& name) {
    if (name == Sounds::Tap || name == Sounds::Typing) return 0.8f;
    return 1.0f;
}

// On the scene's sound manager, if it has one.
void PlayGameSound(const char* clip) {
    SoundManager::TryPlay(clip);
}

// Answer tiles are the dragged ones (chain emojis are linked, not dragged).
bool IsTile(const Engine::GameObject& object) {
    return object.GetComponent<DragAndDrop>() != nullptr;
}
}  // namespace

std::vector<AudioSourceTemplate> SoundTemplates() {
    std::vector<AudioSourceTemplate> templates;
    const Engine::AudioClipLibrary& library = Engine::AudioClipLibrary::Shared();
    for (const std::string& name : SoundNames()) {
        const Engine::AudioClip* clip = library.Find(name);
        if (!clip) continue;
        AudioSourceTemplate t;
        t.clip = clip;
        t.volume = VolumeOf(name);
        templates.push_back(t);
    }
    return templates;
}

std::vector<std::string> PlaySoundOnEnable::UnwiredParts() const {
    if (clip.empty()) return {"clip"};
    return {};
}

void PlaySoundOnEnable::OnEnable() {
    if (!clip.empty()) PlayGameSound(clip.c_str());
}

void GameSounds::Awake() {
    Engine::EventSystem::Delivering().Subscribe(
        *this, [this](Engine::PointerEventKind kind, Engine::GameObject& target) {
            OnPointerEvent(kind, target);
        });
    GameManager::LevelFinished.Subscribe(*this,
                                         [this](bool, int, int) { _conversationEnded = true; });
    // Both boards judge through these: the cells' and the chain's.
    PlayEvents::PuzzleSolved.Subscribe(*this,
                                       [](Engine::Vec3) { PlayGameSound(Sounds::WordRight); });
    PlayEvents::PuzzleFailed.Subscribe(*this, [] { PlayGameSound(Sounds::WordWrong); });
    ChainController::EmojiLinked.Subscribe(*this, [] { PlayGameSound(Sounds::Tap); });
    CoinCounter::CoinLanded.Subscribe(*this, [] { PlayGameSound(Sounds::Coin); });
    ResultStars::StarFilled.Subscribe(*this, [] { PlayGameSound(Sounds::Star); });
}

void GameSounds::OnPointerEvent(Engine::PointerEventKind kind, Engine::GameObject& target) {
    using Kind = Engine::PointerEventKind;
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
        const bool send = controller && controller->_sentButton.Get() == button;
        PlayGameSound(send ? Sounds::Send : Sounds::Button);
    }
}

void GameSounds::Update() {
    using Engine::Input;
    using Engine::Key;
    if (Input::GetKey(Key::Control) && Input::GetKeyDown(Key::M)) SoundMute::Toggle();

    // The contact's dots, not EnemyTyping: that is up already while the
    // player's own reply dots show, and stays down for the closing sticker.
    const MessagerController* chat = MessagerController::Instance();
    const Engine::GameObject* dots = chat ? chat->_typing.Get() : nullptr;
    const bool typing = dots && dots->ActiveSelf();
    const double now = Engine::Time::GameTime();
    if (typing && (!_wasTyping || now >= _nextTyping)) {
        PlayGameSound(Sounds::Typing);
        const Engine::AudioClip* clip = Engine::AudioClipLibrary::Shared().Find(Sounds::Typing);
        _nextTyping = now + (clip ? clip->Length() : 0.6) + typingPause;
    }
    if (!typing && _wasTyping) {
        // The contact stopped typing because the message (or the closing
        // sticker) is there.
        PlayGameSound(_conversationEnded ? Sounds::Sticker : Sounds::MessageReceived);
        _conversationEnded = false;
    }
    _wasTyping = typing;
}

}  // namespace Feedback
