#pragma once
// BackgroundControll: swaps the picture of the game background.

#include "engine/core/Ref.h"
#include "engine/scene/ComponentSingleton.h"
#include "engine/storage/AssetStore.h"
#include "engine/ui/Image.h"

class BackgroundControll : public Engine::ComponentSingleton<BackgroundControll> {
public:
    // Authored: the image view that shows the game background.
    Engine::Ref<Engine::Image> _background;

    // Shows bg unless it is shown already.
    void SetBG(const Engine::Sprite* bg);
    std::vector<std::string> UnwiredParts() const override;
};
