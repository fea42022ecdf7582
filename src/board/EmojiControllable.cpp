/*
 * Shows one emoji choice and its selection state. Set stores the picture and whether it is right,
 * and SetSelected later reads that flag to choose the background, so Set has to come first.
 */
#include "src/board/EmojiControllable.h"

#include "engine/scene/Authored.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"

Engine::RectTransform* EmojiControllable::RectNode() const {
    return GetRectTransform();
}

void EmojiControllable::Set(const Engine::Sprite* sprite, bool isRight) {
    if (Engine::Image* icon = Icon.Get()) icon->SetSprite(sprite);
    _isRight = isRight;
}

// Deselecting brings back Normal for right and wrong emojis alike. The verdict shows only while
// selected.
void EmojiControllable::SetSelected(bool selected) {
    Engine::Image* background = Background.Get();
    if (!background) return;
    if (!selected)
        background->SetSprite(Normal);
    else
        background->SetSprite(_isRight ? SelectedRight : SelectedWrong);
}

std::vector<std::string> EmojiControllable::UnwiredParts() const {
    return Engine::Unwired({{"Icon", Icon},
                            {"Background", Background},
                            {"Normal", Normal},
                            {"SelectedRight", SelectedRight},
                            {"SelectedWrong", SelectedWrong}});
}
