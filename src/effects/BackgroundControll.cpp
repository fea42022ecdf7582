/*
 * Swaps the background sprite through the authored image, doing nothing when there is no image or
 * it already shows that sprite.
 */
#include "src/effects/BackgroundControll.h"

#include "engine/scene/Authored.h"

void BackgroundControll::SetBG(const Engine::Sprite* bg) {
    Engine::Image* image = Engine::Authored(_background, *this, "_background");
    if (!image || image->GetSprite() == bg) return;
    image->SetSprite(bg);
}

std::vector<std::string> BackgroundControll::UnwiredParts() const {
    return Engine::Unwired({{"_background", _background}});
}
