#include "src/messenger/MessagerController.h"

#include "src/content/ResultMessageData.h"

void MessagerController::SendAnswer(const std::vector<std::u16string>& text, const Engine::Sprite* picture,
                                    const std::vector<const Engine::Sprite*>*, bool) {
    std::vector<PostedBubble> bubbles;
    if (picture) bubbles.push_back({BubbleKind::Picture, u"", picture});
    for (const auto& line : text) {
        if (!line.empty()) bubbles.push_back({BubbleKind::Answer, line, nullptr});
    }
    StartRoutine(Post(std::move(bubbles), false));
}

void MessagerController::SendReply(const std::u16string& text, const std::vector<const Engine::Sprite*>*) {
    shownResult = false;
    StartRoutine(Post({{BubbleKind::Reply, text, nullptr}}, true));
}

void MessagerController::SendResult(const ResultMessageData* resultMessage) {
    std::u16string text = resultMessage ? resultMessage->winMessage : std::u16string();
    StartRoutine(Post({{BubbleKind::Result, text, nullptr}}, false));
}

void MessagerController::ClearMessages() {
    _bubbles.clear();
    if (onCleared) onCleared();
}

Engine::Routine MessagerController::Post(std::vector<PostedBubble> bubbles, bool reply) {
    co_await Engine::NextFrame();
    for (auto& b : bubbles) {
        _bubbles.push_back(std::move(b));
        if (onPosted) onPosted(_bubbles.back());
    }
    if (reply) shownResult = true;
}
