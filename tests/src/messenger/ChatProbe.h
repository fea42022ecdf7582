#pragma once
// Test helpers around the chat: give a bare MessagerController the real
// bubble templates and a node to post into, and read back the bubbles it
// shows, in chat order.

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/HorizontalOrVerticalLayoutGroup.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "src/app/ChatPrefabs.h"
#include "src/messenger/Message.h"
#include "src/messenger/MessagerController.h"

namespace ChatProbe {

// A "Content" node under parent, with a vertical group, holding every
// bubble; the controller keeps its own delays.
inline Engine::RectTransform& GiveTemplates(MessagerController& chat, Engine::GameObject& parent) {
    Engine::GameObject& content = parent.GetScene().CreateObject("Content", &parent);
    content.AddComponent<Engine::VerticalLayoutGroup>();
    Engine::RectTransform& rt = *content.GetRectTransform();
    chat._answerTemplate = App::AnswerTemplate();
    chat._answerPictureTemplate = App::AnswerPictureTemplate();
    chat._replyTemplate = App::ReplyTemplate();
    chat._finalMessage = App::ResultTemplate();
    chat._answerPivot = &rt;
    chat._replyPivot = &rt;
    chat._transform = &rt;
    return rt;
}

struct Shown {
    std::string kind;     // the template's root name, "ReplyBubble" say
    std::u16string text;  // the label's text, markup included
    bool operator==(const Shown&) const = default;
};

inline std::vector<Shown> Bubbles(const MessagerController& chat) {
    std::vector<Shown> out;
    const Engine::RectTransform* content = chat._transform.Get();
    if (!content) return out;
    for (const auto& child : content->GetGameObject().Children()) {
        if (child->IsDestroyed()) continue;
        if (const Message* m = child->GetComponent<Message>())
            out.push_back({child->Name(), m->_text ? m->_text->GetText() : std::u16string()});
    }
    return out;
}

inline int Count(const MessagerController& chat, const std::string& kind) {
    int n = 0;
    for (const Shown& b : Bubbles(chat)) n += b.kind == kind ? 1 : 0;
    return n;
}

}  // namespace ChatProbe
