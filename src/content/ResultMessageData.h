#pragma once
// The contact's closing bubble of a conversation: a sticker animation and an
// optional text.

#include <array>
#include <cstdint>
#include <string>

#include "src/content/ContentAsset.h"

// The names double as the animation states of the sticker bubble.
enum class Stickers : std::int32_t {
    Wink,
    Heart,
    Glasses,
    Angry,
    Biceps,
    Crying,
    Devil,
    HeartEyes,
    Laughing,
    Sad,
    Scream,
    SmileWithSweat,
    Smirk,
};

inline constexpr std::array<const char*, 13> kStickersNames = {
    "Wink",      "Heart",    "Glasses", "Angry",  "Biceps",         "Crying", "Devil",
    "HeartEyes", "Laughing", "Sad",     "Scream", "SmileWithSweat", "Smirk",
};

inline const char* StickerName(Stickers sticker) {
    auto i = static_cast<std::size_t>(sticker);
    return i < kStickersNames.size() ? kStickersNames[i] : "";
}

class ResultMessageData : public ContentAsset {
public:
    Stickers stiker = Stickers::Wink;
    std::u16string winMessage;
};
