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
// Chat details (ChatPrefabs); the checkmarks are baked by tools/make-board-images.
inline constexpr Color kSeenSent = Color::Rgb(0xC4D7FF);
inline constexpr Color kSeenRead = Color::Rgb(0x9CFFD9);
inline constexpr Color kTypingDotColor = Color::Rgb(0x9AA3B5);
inline constexpr Color kTypingDotMineColor = Color::Rgb(0xDCE7FF);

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
inline constexpr float kBubblePaddingY = 22;
inline constexpr float kBubbleRadius = 34;
inline constexpr float kBubbleGap = 14;
inline constexpr float kBubbleAvatarSize = 84;
inline constexpr float kChatPadding = 28;
inline constexpr float kPictureSize = 300;
inline constexpr float kStickerSize = 240;
inline constexpr float kSeenSize = 48;
inline constexpr float kTypingWidth = 150;
inline constexpr float kTypingHeight = 84;
inline constexpr float kTypingDotSize = 18;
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

// The board in detail (BoardPrefabs). Pictures are white unless noted and
// tinted by these colours; sliced ones keep kImageBorder pixels at each edge.
inline constexpr float kImageCornerRadius = 28;
inline constexpr float kImageBorder = 32;
inline constexpr Color kReplyText = Color::Rgb(0x1F2430);
inline constexpr Color kSlot = Color::Rgb(0xFFFFFF);
inline constexpr Color kSlotBorder = Color::Rgb(0xC9D0DC);
inline constexpr Color kSlotMark = Color::Rgb(0xB8BECB);
inline constexpr Color kShadow = Color(0.12f, 0.15f, 0.24f, 0.30f);
inline constexpr Color kPoolTray = Color::Rgb(0xE3E8F0);
inline constexpr Color kWordText = Color::Rgb(0x1F2430);
inline constexpr Color kSendIcon = Color::Rgb(0xFFFFFF);
inline constexpr Color kChainLabel = Color::Rgb(0x808080);
// Baked into the chain emoji backgrounds by tools/make-board-images.
inline constexpr Color kChainFace = Color::Rgb(0xFFFFFF);
inline constexpr Color kChainBorder = Color::Rgb(0xD5DAE3);
inline constexpr Color kChainRightFace = Color::Rgb(0xE3F6EC);
inline constexpr Color kChainWrongFace = Color::Rgb(0xFDE6E7);

inline constexpr float kBoardPadding = 28;
inline constexpr float kHintSize = 96;
inline constexpr float kHintGap = 10;
inline constexpr float kCellHeight = kCellSize + kHintGap + kHintSize;
inline constexpr float kRowSpacing = 14;
inline constexpr int kPoolColumns = 7;
inline constexpr float kPoolSpacing = 12;
inline constexpr float kTileEmojiSize = 100;
// How far the tile picture (face and shadow) reaches past the tile.
inline constexpr float kTileShadowSide = 4;
inline constexpr float kTileShadowBelow = 8;
inline constexpr float kTileShadowAbove = 2;
// A lifted tile grows a little and casts a wider, softer shadow; a tapped
// one is pressed in.
inline constexpr float kTileLiftScale = 1.12f;
inline constexpr float kTilePressScale = 0.9f;
inline constexpr float kLiftShadowSpread = 14;
inline constexpr float kLiftShadowDrop = 12;
inline constexpr Color kLiftShadow = Color(0.12f, 0.15f, 0.24f, 0.45f);
// The letter a Reverse cell expects, in its empty slot.
inline constexpr Color kSlotLetter = Color::Rgb(0x9AA2B3);
inline constexpr float kBadgeSize = 56;
// The judged outline reaches this far past the tile; its picture keeps
// kOutlineBorder pixels at each edge (ring corner and badge).
inline constexpr float kOutlineMargin = 24;
inline constexpr float kOutlineBorder = 56;
inline constexpr float kWordCellWidth = 800;
inline constexpr float kWordCellHeight = 200;
inline constexpr float kWordSlotSize = 160;
inline constexpr float kWordFont = 76;
inline constexpr float kFinalWordFont = 46;
inline constexpr float kChainCellWidth = 220;
inline constexpr float kChainSpacingX = 56;
inline constexpr float kChainLabelHeight = 80;
inline constexpr float kChainLabelFont = 40;
inline constexpr float kChainEmojiFraction = 0.62f;  // of the grid cell's height
inline constexpr float kReplyFont = 48;
inline constexpr float kReplyMargin = 24;
inline constexpr float kReplyTextInset = 36;
inline constexpr float kReplySmileSize = 56;
inline constexpr float kReplyCaretWidth = 4;
inline constexpr float kReplyBlankGap = 7;  // between masked letters, and beside spaces
inline constexpr float kSendIconInset = 28;
inline constexpr Color kSendDisabledTint = Color(0.85f, 0.87f, 0.9f, 0.55f);
inline constexpr float kPoolPadding = 12;
// Board layout from its top: Center lies between the second row of cells
// and the answer pool, which sits kPoolBottom above the bottom.
inline constexpr float kCenterFromTop = 547;
inline constexpr float kPoolBottom = 36;
inline constexpr float kChainLabelGap = 16;
inline constexpr float kChainLineThickness = 22;
// The chain grid's rows by its tallest column: lower rows for taller ones.
struct ChainRowSize {
    int tallestColumn;
    float height;
    float spacing;
};
inline constexpr ChainRowSize kChainRowSizes[] = {
    {1, 180, 24}, {2, 180, 24}, {3, 160, 20}, {4, 130, 16}, {5, 110, 12}, {6, 92, 10},
};

}  // namespace App::Theme
