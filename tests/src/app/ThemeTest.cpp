// Every text and every must-see part of a control against what is behind it,
// by the WCAG 2.1 contrast ratio: 4.5:1 for text, 3:1 for large text and for
// control parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "src/app/Theme.h"

using namespace App::Theme;
using Engine::Color;

namespace {

// Turns one sRGB channel in 0..1 into linear light: a straight line near black, a power curve
// above it. For example 0x77 is 119/255, about 0.467, and comes out near 0.184.
double Channel(float c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The three weights add up to 1, so a grey has the luminance of its single channel value, black
// gives 0 and white gives 1. Alpha is not read: both colours of a pair count as opaque.
double Luminance(Color c) {
    return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b);
}

// Taking the larger luminance on top makes the order of the arguments irrelevant and keeps the
// ratio at 1 or above. The 0.05 also keeps the divisor above zero for black.
double Contrast(Color a, Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Canvas units are a third of a CSS pixel on the narrowest phone (360 wide):
// large text is 24 px, or 18.67 px bold.
bool IsLarge(float fontSize, bool bold) {
    // Bold lowers the bar, so a size of 60 is large when bold and not when regular.
    return fontSize >= 72 || (bold && fontSize >= 56);
}

constexpr double kText = 4.5;
constexpr double kLarge = 3.0;
constexpr double kControl = 3.0;

double Needed(float fontSize, bool bold) {
    return IsLarge(fontSize, bold) ? kLarge : kText;
}

TEST(ThemeContrastTest, LargeTextThresholds) {
    EXPECT_TRUE(IsLarge(kTileFont, false));
    // This check and the next hold the chain label between 56 and 72, where the weight alone
    // decides whether 3:1 or 4.5:1 applies.
    EXPECT_TRUE(IsLarge(kChainLabelFont, true));
    EXPECT_FALSE(IsLarge(kChainLabelFont, false));
    EXPECT_FALSE(IsLarge(kTitleFont, true));
    // The formula itself, on known pairs.
    EXPECT_NEAR(Contrast(Color::Rgb(0x000000), Color::Rgb(0xFFFFFF)), 21.0, 1e-6);
    // Grey 0x77 has luminance 0.184, so 1.05 / 0.234 gives 4.48, just short of 4.5. A small slip
    // in the channel curve would show here, while black on white would still give 21.
    EXPECT_NEAR(Contrast(Color::Rgb(0x777777), Color::Rgb(0xFFFFFF)), 4.48, 0.01);
}

// Text rows derive their minimum from the same font constants as the theme, so shrinking a font
// below the large size raises its bar without an edit here.
TEST(ThemeContrastTest, EveryPairMeetsItsMinimum) {
    struct Pair {
        const char* what;
        Color front;
        Color back;
        double minimum;
    };
    const Color grey(0.5f, 0.5f, 0.5f, 1);  // an unlinked chain label
    // Slot letters are drawn at 0.8 of the tile font. With kTileFont at 72 or more, as the test
    // above demands, that is at least 57.6, which still counts as large when bold.
    const Pair pairs[] = {
        // Header.
        {"contact name", kHeaderText, kHeader, Needed(kTitleFont, true)},
        {"LEVEL n", kSubtleText, kHeader, Needed(kSmallFont, false)},
        {"SKIP label", kAccent, kBackground, Needed(kSmallFont, true)},
        // Chat.
        {"contact bubble text", kContactText, kContactBubble, Needed(kBodyFont, false)},
        {"player bubble text", kPlayerText, kPlayerBubble, Needed(kBodyFont, false)},
        // Reply line and send.
        {"reply text", kReplyText, kReplyLine, Needed(kReplyFont, true)},
        {"typing caret", kAccent, kReplyLine, kControl},
        {"send disc", kAccent, kBackground, kControl},
        {"send plane", kSendIcon, kAccent, kControl},
        {"disabled send plane", kSendIconDisabled, kSendDisabled, kControl},
        // Board.
        {"tile letter", kTileText, kTile, Needed(kTileFont, true)},
        {"tile letter on the tray", kTileText, kPoolTray, Needed(kTileFont, true)},
        {"slot border", kSlotBorder, kBoard, kControl},
        {"? of an empty word slot", kSlotMark, kSlot, Needed(kTileFont * 0.8f, true)},
        {"letter of a Reverse slot", kSlotLetter, kSlot, Needed(kTileFont * 0.8f, true)},
        {"Reverse slot letter, right", kRight, kSlot, Needed(kTileFont * 0.8f, true)},
        {"word cell text", kWordText, kSlot, Needed(kWordFont, true)},
        {"word cell text, right", kRight, kSlot, Needed(kWordFont, true)},
        {"final cell text, right", kRight, kSlot, Needed(kFinalWordFont, true)},
        {"right outline", kRight, kBoard, kControl},
        {"wrong outline", kWrong, kBoard, kControl},
        {"right badge check", Color::White(), kRight, kControl},
        {"wrong badge cross", Color::White(), kWrong, kControl},
        {"chain label", grey, kBoard, Needed(kChainLabelFont, true)},
        {"chain label, linked", Color::Rgb(0x000000), kBoard, Needed(kChainLabelFont, true)},
        {"right chain link", kRight, kBoard, kControl},
        {"wrong chain link", kWrong, kBoard, kControl},
        // Result screen and tutorial cards.
        {"card title", kHeaderText, kHeader, Needed(kTitleFont, true)},
        {"Next up", kSubtleText, kHeader, Needed(kSmallFont, false)},
        {"CONTINUE", kPlayerText, kAccent, Needed(kSmallFont, true)},
        {"card instruction", kHeaderText, kHeader, Needed(kBodyFont, false)},
        {"card footnote", kSubtleText, kHeader, Needed(kSmallFont, false)},
    };
    // EXPECT rather than ASSERT lets the loop go on after a failure, so one run names each pair
    // that falls short. A ratio equal to the minimum passes.
    for (const Pair& p : pairs) {
        EXPECT_GE(Contrast(p.front, p.back), p.minimum) << p.what;
    }
}

}  // namespace
