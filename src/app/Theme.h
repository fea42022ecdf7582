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
inline constexpr Color kSubtleText = Color::Rgb(0x5C6478);
inline constexpr Color kContactBubble = Color::Rgb(0xFFFFFF);
inline constexpr Color kPlayerBubble = Color::Rgb(0x2563EB);
inline constexpr Color kContactText = Color::Rgb(0x1F2430);
inline constexpr Color kPlayerText = Color::Rgb(0xFFFFFF);
inline constexpr Color kAccent = Color::Rgb(0x2563EB);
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
inline constexpr Color kRight = Color::Rgb(0x18844F);
inline constexpr Color kWrong = Color::Rgb(0xE5484D);
inline constexpr Color kReplyLine = Color::Rgb(0xFFFFFF);

// Sizes (canvas units).
inline constexpr float kHeaderHeight = 180;
inline constexpr float kAvatarSize = 120;
inline constexpr float kBoardHeight = 760;
inline constexpr float kReplyHeight = 150;
inline constexpr float kSendSize = 120;
// A bubble is at most this share of the chat's width, as in messengers.
inline constexpr float kBubbleWidthShare = 0.78f;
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
inline constexpr float kMinLegibleCellSize = 88;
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
// tools/make-board-images draws each at three scales, so sizes and borders
// in pixels are multiples of 3.
inline constexpr float kImageCornerRadius = 28;
inline constexpr float kImageBorder = 30;
inline constexpr Color kReplyText = Color::Rgb(0x1F2430);
inline constexpr Color kSlot = Color::Rgb(0xFFFFFF);
inline constexpr Color kSlotBorder = Color::Rgb(0x7F889B);
inline constexpr Color kSlotMark = Color::Rgb(0x868FA2);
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
inline constexpr float kPoolSpacing = 12;
inline constexpr float kTileEmojiSize = 100;
// How far the tile picture (face and shadow) reaches past the tile.
inline constexpr float kTileShadowSide = 4;
inline constexpr float kTileShadowBelow = 8;
inline constexpr float kTileShadowAbove = 2;
// A lifted tile grows a little and casts a wider, softer shadow; a tapped
// one is pressed in.
inline constexpr float kTileLiftScale = 1.12f;
// How far a lifted tile rides above the finger (under half a cell, so that
// a tile carried by its middle still lands where the finger is).
inline constexpr float kTileLiftRise = 50;
// The landing mark's ring reaches this far outside the slot.
inline constexpr float kDropHighlightGap = 8;
// The cue after a wrong row.
inline constexpr float kWrongCueWidth = 640;
inline constexpr float kWrongCueHeight = 120;
inline constexpr float kTilePressScale = 0.9f;
inline constexpr float kLiftShadowSpread = 14;
inline constexpr float kLiftShadowDrop = 12;
inline constexpr Color kLiftShadow = Color(0.12f, 0.15f, 0.24f, 0.45f);
// The letter a Reverse cell expects, in its empty slot.
inline constexpr Color kSlotLetter = Color::Rgb(0x868FA2);
inline constexpr float kBadgeSize = 42;
// The judged outline reaches this far past the tile (less than half the
// spacing between cells, so neighbours' outlines never touch); the badge
// sits inside the tile's corner. Its picture keeps kOutlineBorder pixels at
// each edge (ring corner and badge).
inline constexpr float kOutlineMargin = 6;
inline constexpr float kOutlineBorder = 57;

// How a rounded picture is 9-sliced: `border` pixels of the picture kept at
// each edge, shown `size` canvas units wide. The parts differ on purpose;
// each kind is named here so that the differences stay visible.
struct Corners {
    float border;
    float size;
};
// The board's pieces (tiles, slots, rings, the tray, the reply line, cards):
// the pictures' own border, a unit a pixel.
inline constexpr Corners kBoardCorners{kImageBorder, kImageBorder};
// Chat bubbles: the same border drawn larger, to the bubble's radius.
inline constexpr Corners kBubbleCorners{kImageBorder, kBubbleRadius};
// The screens' buttons and the result card: only the outer kCornerRadius
// pixels of the border, a unit a pixel.
inline constexpr Corners kPanelCorners{kCornerRadius, kCornerRadius};
// A judged tile's outline: ring corner and badge.
inline constexpr Corners kOutlineCorners{kOutlineBorder, kOutlineBorder};
inline constexpr float kWordCellWidth = 800;
inline constexpr float kWordCellHeight = 200;
inline constexpr float kWordSlotSize = 160;
inline constexpr float kWordFont = 76;
inline constexpr float kFinalWordFont = 46;
inline constexpr float kChainCellWidth = 220;
inline constexpr float kChainSpacingX = 56;
// Room for a label of two words on two lines.
inline constexpr float kChainLabelHeight = 120;
// Large text (bold, 56 and up), as its grey needs.
inline constexpr float kChainLabelFont = 56;
inline constexpr float kChainEmojiFraction = 0.62f;  // of the grid cell's height
inline constexpr float kReplyFont = 48;
inline constexpr float kReplyMargin = 24;
// The strip over the reply line that holds the hint control.
inline constexpr float kHintBarHeight = 76;
inline constexpr float kReplyTextInset = 36;
inline constexpr float kReplySmileSize = 56;
inline constexpr float kReplyCaretWidth = 4;
inline constexpr float kReplyBlankGap = 7;  // between masked letters, and beside spaces
inline constexpr float kSendIconInset = 24;
// The send control: a blue disc with a white paper plane when the reply
// can go, a grey one with a grey plane while it cannot.
inline constexpr Color kSendDisabled = Color::Rgb(0xDDE2EA);
inline constexpr Color kSendIconDisabled = Color::Rgb(0x6B7386);
inline constexpr float kPoolPadding = 12;
// The margin around the board's pieces: the tray's sides and bottom, above
// the first row of cells, between the cells and the tray (as the reply
// line's kReplyMargin).
inline constexpr float kBoardMargin = 24;
inline constexpr float kCanvasWidth = 1080;
inline constexpr float kPoolWidth = 1080 - 2 * kBoardMargin;
// Center, which the start animation moves pieces away from, lies between the
// cells and the tray; this is where it starts, above a one-row tray.
inline constexpr float kCenterFromBottom =
    kBoardMargin + kTileSize + 2 * kPoolPadding + kBoardMargin / 2;
inline constexpr float kChainLabelGap = 12;
inline constexpr float kChainLineThickness = 22;
// The chain grid's rows by its tallest column: lower rows for taller ones.
struct ChainRowSize {
    int tallestColumn;
    float height;
    float spacing;
};
inline constexpr ChainRowSize kChainRowSizes[] = {
    {1, 180, 24}, {2, 180, 24}, {3, 160, 20}, {4, 124, 16}, {5, 104, 12}, {6, 86, 10},
};

}  // namespace App::Theme
