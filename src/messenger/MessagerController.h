#pragma once
// MessagerController: the chat view. It posts the contact's bubbles, the
// player's reply and the closing sticker, and publishes the typing flags the
// board and the game manager poll.
//
// For now the chat keeps its bubbles as plain entries (no bubble nodes yet);
// each post appears one frame after it was asked for.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/storage/AssetStore.h"
#include "engine/scene/ComponentSingleton.h"

class ResultMessageData;

class MessagerController : public Engine::ComponentSingleton<MessagerController> {
public:
    enum class BubbleKind { Answer, Picture, Reply, Result };
    struct PostedBubble {
        BubbleKind kind;
        std::u16string text;
        const Engine::Sprite* picture = nullptr;
    };

    void SendAnswer(const std::vector<std::u16string>& text, const Engine::Sprite* picture,
                    const std::vector<const Engine::Sprite*>* smilesPool, bool waitTyping);
    void SendReply(const std::u16string& text, const std::vector<const Engine::Sprite*>* smilesPool);
    void SendResult(const ResultMessageData* resultMessage);
    void ClearMessages();

    // True while the contact is typing; the board hides meanwhile.
    bool EnemyTyping = false;
    // False from the moment a reply starts posting until its bubble is shown.
    static inline bool shownResult = true;

    const std::vector<PostedBubble>& Bubbles() const { return _bubbles; }
    // How the chat shows a posted bubble and empties itself (the app's
    // simple bubbles until the chat view has its own).
    std::function<void(const PostedBubble&)> onPosted;
    std::function<void()> onCleared;

private:
    Engine::Routine Post(std::vector<PostedBubble> bubbles, bool reply);
    std::vector<PostedBubble> _bubbles;
};
