#pragma once
// TextAnchor: one of nine places in a rect, row (upper, middle, lower) times
// three plus column (left, center, right). Layout groups place children
// there; labels align their text there.

#include <cstdint>

namespace Engine {

enum class TextAnchor : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

}  // namespace Engine
