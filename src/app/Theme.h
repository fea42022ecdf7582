#pragma once
// The look of the game in one place: colours, sizes and font sizes of the
// authored scene. Sizes are canvas units of the 1080 x 1920 reference
// resolution (a 540 x 960 window shows them at half size).

#include "engine/core/Math.h"

namespace App::Theme {

using Engine::Color;

// Screen and chat.
inline constexpr Color kBackground = Color::Rgb(0xEEF1F6);
inline constexpr Color kHeader = Color::Rgb(0xFFFFFF);
inline constexpr Color kHeaderText = Color::Rgb(0x1F2430);
inline constexpr Color kSubtleText = Color::Rgb(0x7A8294);
inline constexpr Color kContactBubble = Color::Rgb(0xFFFFFF);
inline constexpr Color kPlayerBubble = Color::Rgb(0x3D7BF7);
inline constexpr Color kContactText = Color::Rgb(0x1F2430);
inline constexpr Color kPlayerText = Color::Rgb(0xFFFFFF);
inline constexpr Color kAccent = Color::Rgb(0x3D7BF7);
inline constexpr Color kDisabled = Color::Rgb(0xB8BECB);

// Board.
inline constexpr Color kBoard = Color::Rgb(0xF7F8FB);
inline constexpr Color kCell = Color::Rgb(0xFFFFFF);
inline constexpr Color kCellBorder = Color::Rgb(0xD5DAE3);
inline constexpr Color kTile = Color::Rgb(0xFFD866);
inline constexpr Color kTileText = Color::Rgb(0x1F2430);
inline constexpr Color kRight = Color::Rgb(0x2BB673);
inline constexpr Color kWrong = Color::Rgb(0xE5484D);
inline constexpr Color kReplyLine = Color::Rgb(0xFFFFFF);

// Sizes (canvas units).
inline constexpr float kHeaderHeight = 180;
inline constexpr float kAvatarSize = 120;
inline constexpr float kBoardHeight = 760;
inline constexpr float kReplyHeight = 150;
inline constexpr float kSendSize = 120;
inline constexpr float kBubbleMaxWidth = 760;
inline constexpr float kBubblePadding = 32;
inline constexpr float kCornerRadius = 28;
// A tile must stay at least 44 logical pixels: 88 units at half scale.
inline constexpr float kTileSize = 140;
inline constexpr float kCellSize = 140;
inline constexpr float kSpacing = 16;

// Font sizes (canvas units).
inline constexpr float kTitleFont = 52;
inline constexpr float kBodyFont = 46;
inline constexpr float kSmallFont = 34;
inline constexpr float kTileFont = 80;

}  // namespace App::Theme
