/*
 * Each Send call records its message in the shared history under the current conversation and
 * level, then starts a routine that waits, shows a typing indicator and clones the bubble. Answers
 * and results wait until _isTyping is false, which keeps them behind a reply that is still being
 * posted. RestoreChat builds the same bubbles from the history at once, without waits. Every path
 * ends in FixLayout, which brings the newest bubble into view.
 */
#include "src/messenger/MessagerController.h"

#include "engine/device/Device.h"
#include "engine/scene/Authored.h"
#include "engine/scene/Canvas.h"
#include "engine/ui/ParticleSystem.h"
#include "src/content/LevelsData.h"
#include "src/content/ResultMessageData.h"
#include "src/messenger/ChatHistory.h"
#include "src/progress/PlayerStatistics.h"

using TAVU::PlayerStats::PlayerStatistics;

void MessagerController::Awake() {
    Engine::ComponentSingleton<MessagerController>::Awake();
    // Kept so that ClearMessages can put the scrolled content back where it started.
    if (Engine::RectTransform* content = _transform.Get())
        _defaultPos = content->AnchoredPosition();
}

void MessagerController::SendAnswer(const std::vector<std::u16string>& text,
                                    const Engine::Sprite* picture, const SpritePool* smilesPool,
                                    bool waitTyping) {
    // Recorded under the level as it is now, before any wait, so the level must still be that of
    // this answer when the call is made. Without a shared history or a current conversation the
    // answer is shown but not kept.
    if (ChatHistory* history = ChatHistory::Shared(); history && PlayerStatistics::CurLevels())
        history->RecordAnswer(PlayerStatistics::CurLevels()->Id(), PlayerStatistics::Level(),
                              picture ? picture->name : std::string(), text);
    for (const std::u16string& line : text) Engine::Text::PrepareFonts(line);
    // The routine gets its own copy of the texts, but picture and smilesPool stay plain pointers
    // and must remain valid until the bubbles are posted.
    StartRoutine(DelayBeforeAnswer(text, picture, smilesPool, waitTyping));
}

void MessagerController::SendReply(const std::u16string& text, const SpritePool* smilesPool) {
    // Recorded when asked for, not when shown: the progress has moved on by
    // then, and a game closed meanwhile should still show the reply.
    if (ChatHistory* history = ChatHistory::Shared(); history && PlayerStatistics::CurLevels())
        history->RecordReply(PlayerStatistics::CurLevels()->Id(), PlayerStatistics::Level(), text);
    Engine::Text::PrepareFonts(text);
    StartRoutine(DelayBeforeReply(text, smilesPool));
}

// A null resultMessage is accepted: nothing is recorded, and the sticker bubble appears as its
// template has it.
void MessagerController::SendResult(const ResultMessageData* resultMessage) {
    if (ChatHistory* history = ChatHistory::Shared();
        history && resultMessage && PlayerStatistics::CurLevels())
        history->RecordSticker(PlayerStatistics::CurLevels()->Id(), PlayerStatistics::Level(),
                               StickerName(resultMessage->stiker), resultMessage->winMessage);
    if (resultMessage) Engine::Text::PrepareFonts(resultMessage->winMessage);
    StartRoutine(DelayBeforeResult(resultMessage));
}

bool MessagerController::RestoreChat(const SpritePool* smilesPool) {
    ChatHistory* history = ChatHistory::Shared();
    const LevelsData* current = PlayerStatistics::CurLevels();
    if (!history || !current) return false;
    const int level = PlayerStatistics::Level();
    bool answered = false;
    // Read already: marked before set up, so no read tick is scheduled.
    auto restored = [](Message* bubble) {
        if (bubble) bubble->MarkSeen();
        return bubble;
    };
    for (const ChatBubble& b : history->Restore(current->Id(), level)) {
        Message* bubble = nullptr;
        switch (b.kind) {
            case ChatBubble::Kind::Picture:
                // A picture whose sprite is no longer found gets no bubble. The sprite is looked
                // up before cloning, so no empty bubble is left in the chat.
                if (const Engine::Sprite* picture =
                        Engine::AssetStore::Shared().FindSprite(b.picture);
                    picture &&
                    (bubble = restored(Clone(_answerPictureTemplate, _answerPivot.Get()))))
                    bubble->SetUp(u"", picture, nullptr, CurrentAvatar());
                break;
            case ChatBubble::Kind::Answer:
                if ((bubble = restored(Clone(_answerTemplate, _answerPivot.Get()))))
                    bubble->SetUp(b.text, nullptr, smilesPool, CurrentAvatar());
                break;
            case ChatBubble::Kind::Reply:
                if ((bubble = restored(Clone(_replyTemplate, _replyPivot.Get())))) {
                    bubble->SetUp(b.text, nullptr, smilesPool, CurrentAvatar());
                    // Keeps PostedReplies in step with the bubbles, as DelayBeforeReply does for a
                    // new reply.
                    _postedReplies.push_back(b.text);
                }
                break;
            case ChatBubble::Kind::Sticker:
                break;  // only a finished conversation has one, and that is never restored
        }
        // An entry that produced no bubble must not count as an answer shown. At level 7, bubbles
        // of messages 5 and 6 leave answered false, and one shown bubble of message 7 makes it
        // true.
        if (!bubble) continue;
        if (b.kind != ChatBubble::Kind::Reply) EndRunAt(*bubble);
        answered |= b.message == level;
    }
    // One layout after the loop serves all restored bubbles.
    FixLayout();
    return answered;
}

const Engine::Sprite* MessagerController::CurrentAvatar() {
    const LevelsData* current = PlayerStatistics::CurLevels();
    return current ? current->avatar : nullptr;
}

Message* MessagerController::Clone(const Engine::Template<Message>& bubble,
                                   Engine::RectTransform* parent) const {
    // Callers test the result, so an unset template or pivot costs only the bubble, and the rest
    // of the routine still runs and resets its flags.
    if (!bubble || !parent) return nullptr;
    return bubble.Instantiate(&parent->GetGameObject());
}

void MessagerController::EndRunAt(Message& bubble) {
    if (!bubble._avatar) return;
    Engine::GameObject& node = bubble.GetGameObject();
    Engine::GameObject* parent = node.Parent();
    if (!parent) return;
    // Walks back to the nearest earlier bubble and hides its avatar, if it has one. For contact,
    // contact, reply, contact under one parent, the second hides the first's avatar. The last one
    // meets the reply, which has none, so the second keeps its own.
    for (int i = node.SiblingIndex() - 1; i >= 0; --i) {
        Engine::GameObject* sibling = parent->Child(i);
        if (sibling->IsDestroyed()) continue;
        Message* previous = sibling->GetComponent<Message>();
        if (!previous) continue;  // typing indicators and the like
        if (Engine::Image* avatar = previous->_avatar.Get()) avatar->SetEnabled(false);
        return;
    }
}

void MessagerController::ShowIndicator(Engine::GameObject* indicator, bool shown) {
    if (!indicator) return;
    // Bubbles are cloned in as last children, so the indicator has to be moved below them each
    // time it is shown.
    if (shown) indicator->GetTransform().SetAsLastSibling();
    indicator->SetActive(shown);
}

Engine::Routine MessagerController::DelayBeforeAnswer(std::vector<std::u16string> text,
                                                      const Engine::Sprite* picture,
                                                      const SpritePool* smilesPool, bool) {
    // Set before the first wait, so it is already true when SendAnswer returns.
    EnemyTyping = true;
    // A reply sent just before goes first. With the default times its bubble shows after about 0.5
    // seconds, and this answer about 1.5 seconds later (1 + 0.25 + 0.25).
    co_await Engine::WaitUntil([this] { return !_isTyping; });
    co_await Engine::WaitSeconds(_delayBeforeAnswer);
    co_await Engine::WaitSeconds(_delayBeforeMessage);
    ShowIndicator(Engine::Authored(_typing, *this, "_typing"), true);
    FixLayout();
    co_await Engine::WaitSeconds(_timeForTypingAnim);
    ShowIndicator(Engine::Authored(_typing, *this, "_typing"), false);
    // There is no wait between here and the end, so code polling the flag from another frame sees
    // it fall together with the new bubbles.
    EnemyTyping = false;
    if (picture) {
        if (Message* bubble = Clone(_answerPictureTemplate, _answerPivot.Get())) {
            bubble->SetUp(u"", picture, nullptr, CurrentAvatar());
            EndRunAt(*bubble);
        }
    }
    for (const std::u16string& line : text) {
        // An empty line gets no bubble, though it was recorded with the others.
        if (line.empty()) continue;
        if (Message* bubble = Clone(_answerTemplate, _answerPivot.Get())) {
            bubble->SetUp(line, nullptr, smilesPool, CurrentAvatar());
            EndRunAt(*bubble);
        }
    }
    Engine::Device::Vibrate();
    FixLayout();
}

Engine::Routine MessagerController::DelayBeforeReply(std::u16string text,
                                                     const SpritePool* smilesPool) {
    // Both flags change before the first wait, so an answer or result sent right after SendReply
    // already finds _isTyping set and queues behind the reply.
    shownResult = false;
    _isTyping = true;
    co_await Engine::WaitSeconds(_delayBeforeMessage);
    ShowIndicator(Engine::Authored(_playerTyping, *this, "_playerTyping"), true);
    FixLayout();
    co_await Engine::WaitSeconds(_timeForTypingAnim);
    ShowIndicator(Engine::Authored(_playerTyping, *this, "_playerTyping"), false);
    if (Message* bubble = Clone(_replyTemplate, _replyPivot.Get())) {
        bubble->SetUp(text, nullptr, smilesPool, CurrentAvatar());
        _postedReplies.push_back(text);
    }
    // Reset even when no bubble could be cloned, since answers, results and whoever polls
    // shownResult would otherwise wait forever.
    _isTyping = false;
    shownResult = true;
    FixLayout();
    co_await Engine::NextFrame();
}

Engine::Routine MessagerController::DelayBeforeResult(const ResultMessageData* resultMessage) {
    // Waits for a reply only. EnemyTyping is neither read nor set here, so a result doesn't queue
    // behind a running answer.
    co_await Engine::WaitUntil([this] { return !_isTyping; });
    co_await Engine::WaitSeconds(_delayBeforeAnswer);
    co_await Engine::WaitSeconds(_delayBeforeMessage);
    ShowIndicator(Engine::Authored(_typing, *this, "_typing"), true);
    FixLayout();
    co_await Engine::WaitSeconds(_timeForTypingAnim);
    ShowIndicator(Engine::Authored(_typing, *this, "_typing"), false);
    PlayVFX(_vfxSForResult);
    if (Message* bubble = Clone(_finalMessage, _answerPivot.Get())) {
        // The pointer is read only now, after all the waits, so the data must live at least that
        // long.
        if (resultMessage) bubble->SetUp(*resultMessage);
    }
    FixLayout();
}

void MessagerController::FixLayout() {
    // What changed since the last layout is laid out now, and only that: a
    // posted bubble reaches its row's ancestors, not the other rows.
    GetScene().UpdateLayout();
    Engine::Canvas::ForceUpdateCanvases();
    // Done last, because the bottom can be found only once the content has its new height. 0 is
    // the bottom end of the scroll range.
    if (Engine::ScrollRect* scroll = _scroll.Get()) scroll->SetVerticalNormalizedPosition(0);
}

void MessagerController::ClearMessages() {
    // Goes with the bubbles destroyed below, while the saved history is left alone. A routine
    // still waiting can post its bubble into the emptied chat afterwards.
    _postedReplies.clear();
    if (Engine::RectTransform* content = _transform.Get()) {
        content->SetAnchoredPosition(_defaultPos);
        for (Message* bubble : content->GetGameObject().GetComponentsInChildren<Message>(false))
            GetScene().Destroy(&bubble->GetGameObject());
    }
}

void MessagerController::PlayVFX(const std::vector<Engine::Ref<Engine::GameObject>>& VFXs) {
    for (const auto& ref : VFXs) {
        Engine::GameObject* node = ref.Get();
        // Unset entries in the list are passed over, and the remaining effects still play.
        if (!node) continue;
        for (Engine::ParticleSystem* particles :
             node->GetComponentsInChildren<Engine::ParticleSystem>(false))
            particles->Play();
    }
}

std::vector<std::string> MessagerController::UnwiredParts() const {
    // _vfxSForResult isn't listed, as a chat without effects works: PlayVFX then has nothing to
    // loop over.
    return Engine::Unwired({{"_answerTemplate", _answerTemplate},
                            {"_answerPictureTemplate", _answerPictureTemplate},
                            {"_replyTemplate", _replyTemplate},
                            {"_finalMessage", _finalMessage},
                            {"_answerPivot", _answerPivot},
                            {"_replyPivot", _replyPivot},
                            {"_scroll", _scroll},
                            {"_transform", _transform},
                            {"_typing", _typing},
                            {"_playerTyping", _playerTyping}});
}
