#pragma once
// The emoji pictures a conversation's bubbles and reply line can show. A
// sprite's position in Sprites is its number inside emoji link markup.

#include <vector>

#include "engine/storage/AssetStore.h"
#include "src/content/ContentAsset.h"

class EmojiesDictionary : public ContentAsset {
public:
    std::vector<const Engine::Sprite*> Sprites;

    // Position of the sprite in Sprites, -1 when it is not there.
    int IndexOf(const Engine::Sprite* sprite) const {
        for (std::size_t i = 0; i < Sprites.size(); ++i) {
            if (Sprites[i] == sprite) return static_cast<int>(i);
        }
        return -1;
    }
};
