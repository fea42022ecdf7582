#pragma once
// MessagerController: the chat view of the gameplay screen. It posts the
// contact's answers (after a pause and the typing indicator), the player's
// replies and the closing sticker as bubbles cloned from templates, keeps the
// chat scrolled to the bottom, and publishes the flags others poll:
// EnemyTyping (the board hides while the contact types) and shownResult (the
// result screen waits for the reply bubble).

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/ComponentSingleton.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ScrollRect.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/storage/AssetStore.h"
#include "src/messenger/Message.h"

class ResultMessageData;

class MessagerController : public Engine::ComponentSingleton<MessagerController> {
public:
    using SpritePool = std::vector<const Engine::Sprite*>;

    // Authored.
    Engine::Template<Message> _answerTemplate;
    Engine::Template<Message> _answerPictureTemplate;
    Engine::Template<Message> _replyTemplate;
    Engine::Template<Message> _finalMessage;
    Engine::Ref<Engine::RectTransform> _answerPivot;  // carries the chat's layout group
    Engine::Ref<Engine::RectTransform> _replyPivot;
    Engine::Ref<Engine::ScrollRect> _scroll;
    float _delayBeforeAnswer = 1;
    float _delayBeforeMessage = 0.25f;
    Engine::Vec2 _defaultPos;
    std::vector<Engine::Ref<Engine::GameObject>> _vfxSForResult;
    Engine::Ref<Engine::RectTransform> _transform;  // the chat content node
    Engine::Ref<Engine::GameObject> _typing;
    Engine::Ref<Engine::GameObject> _playerTyping;
    float _timeForTypingAnim = 0.25f;

    // True while a player reply is being posted.
    bool _isTyping = false;
    // True from the start of a contact answer until its bubbles are posted.
    bool EnemyTyping = false;
    // False from the moment a reply starts posting until its bubble is shown.
    static inline bool shownResult = true;

    // Each starts its routine (which runs its first step inside the call)
    // and returns. The texts are laid out once here, seconds before their
    // bubbles show, so the frame that posts one reads the font caches only.
    void SendAnswer(const std::vector<std::u16string>& text,
                    const Engine::Sprite* picture = nullptr, const SpritePool* smilesPool = nullptr,
                    bool waitTyping = true);
    void SendReply(const std::u16string& text, const SpritePool* smilesPool);
    void SendResult(const ResultMessageData* resultMessage);
    std::vector<std::string> UnwiredParts() const override;
    // Shows the chat of the current conversation as the shared history
    // kept it (already read, scrolled to the bottom); true when that
    // includes the current message's answer, which then needs no posting.
    bool RestoreChat(const SpritePool* smilesPool);
    // Empties the chat at once; running routines go on.
    void ClearMessages();
    // Lays the chat out now and shows its bottom.
    void FixLayout();
    // Starts every particle effect on the nodes and below them (active ones).
    static void PlayVFX(const std::vector<Engine::Ref<Engine::GameObject>>& VFXs);

    // The texts of the reply bubbles in the chat, as sent (before wrapping),
    // in order; for tools that watch the chat, like the autoplay bot.
    const std::vector<std::u16string>& PostedReplies() const { return _postedReplies; }

    Engine::Routine DelayBeforeAnswer(std::vector<std::u16string> text,
                                      const Engine::Sprite* picture, const SpritePool* smilesPool,
                                      bool waitTyping = true);
    Engine::Routine DelayBeforeReply(std::u16string text, const SpritePool* smilesPool);
    Engine::Routine DelayBeforeResult(const ResultMessageData* resultMessage);

protected:
    void Awake() override;

private:
    // Clones a bubble template as the last child of parent; none without a
    // template or a parent.
    Message* Clone(const Engine::Template<Message>& bubble, Engine::RectTransform* parent) const;
    // The avatar shows beside the last bubble of a run of contact bubbles.
    static void EndRunAt(Message& bubble);
    static void ShowIndicator(Engine::GameObject* indicator, bool shown);
    static const Engine::Sprite* CurrentAvatar();

    std::vector<std::u16string> _postedReplies;
};
