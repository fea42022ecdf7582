#include "src/effects/BackgroundControll.h"

void BackgroundControll::SetBG(const Engine::Sprite* bg) {
    Engine::Image* image = _background.Get();
    if (!image || image->GetSprite() == bg) return;
    image->SetSprite(bg);
}
