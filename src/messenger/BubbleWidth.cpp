/*
 * Offers the layout a width for a label: the text's own, rounded up so a fraction is not cut off,
 * within a cap.
 */
#include "src/messenger/BubbleWidth.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "src/messenger/Message.h"

using namespace Engine;

namespace App {

float BubbleWidth::PreferredWidth() const {
    const Text* text = GetComponent<Text>();
    return text ? std::min(std::ceil(text->PreferredWidth()), MaxWidth()) : -1;
}

// A share of the chat's width: the node holding the bubble's row.
float BubbleWidth::MaxWidth() const {
    const GameObject* row = &GetGameObject();
    while (row && !row->GetComponent<Message>()) row = row->Parent();
    const GameObject* content = row ? row->Parent() : nullptr;
    const RectTransform* chat = content ? content->GetRectTransform() : nullptr;
    // A chat without a rect, or with width 0, counts as 1080: a share of 0.75 with 60 reserved
    // then gives 750.
    const float width = chat && chat->GetRect().width > 0 ? chat->GetRect().width : 1080;
    return std::max(1.0f, widthShare * width - reserved);
}

}  // namespace App
