// One long line of text drawn at the phone sizes the game runs at, from the
// smallest window to a desktop one: the letters keep even gaps (no "ab out")
// and none drop out.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace {

// Columns [x0, x1) of one run of inked pixels along the text's row band.
struct Ink {
    int x0, x1;
};

struct Size {
    int width, height;
};

class TextSpacingTest : public testing::TestWithParam<Size> {
protected:
    // The line at the game's body size on the game's canvas (1080 x 1920
    // units, matched half by width, half by height), drawn dark on white.
    void Draw(const std::u16string& line) {
        std::string error;
        ASSERT_TRUE(FontLibrary::EnsureShared(error)) << error;
        GameObject& canvasNode = scene.CreateObject("Canvas");
        Canvas* canvas = canvasNode.AddComponent<Canvas>();
        canvas->SetScreenSize(
            {static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)});
        GameObject& back = scene.CreateObject("Back", &canvasNode);
        back.GetRectTransform()->Stretch();
        back.AddComponent<Image>()->SetColor(Color::White());
        GameObject& node = scene.CreateObject("Line", &canvasNode);
        node.GetRectTransform()->Place({0, 0.5f}, {4000, 120}, {40, 0});
        node.GetRectTransform()->SetPivot({0, 0.5f});
        Text* text = node.AddComponent<Text>();
        text->SetFontSize(46);
        text->SetColor(Color::Black());
        text->SetWrapping(false);
        text->SetAlignment(TextAlignment::MiddleLeft);
        text->SetText(std::u16string_view(line));
        target = std::make_unique<OffscreenTarget>(GetParam().width, GetParam().height);
        ASSERT_TRUE(target->Ok()) << target->Error();
        target->Render(scene);
        if (const char* dir = std::getenv("WORDCHAT_TEST_PNG_DIR")) {
            std::string ignored;
            target->SavePng(std::string(dir) + "/spacing-" + std::to_string(GetParam().width) +
                                "x" + std::to_string(GetParam().height) + ".png",
                            ignored);
        }
    }

    // Ink runs left to right over the rows the text covers.
    std::vector<Ink> Runs() const {
        const int w = target->Width(), h = target->Height();
        std::vector<bool> inked(static_cast<std::size_t>(w), false);
        for (int x = 0; x < w; ++x)
            for (int y = h / 2 - h / 8; y < h / 2 + h / 8 && !inked[static_cast<std::size_t>(x)];
                 ++y)
                inked[static_cast<std::size_t>(x)] = target->Pixel(x, y).r < 160;
        std::vector<Ink> runs;
        for (int x = 0; x < w; ++x) {
            if (!inked[static_cast<std::size_t>(x)]) continue;
            int end = x;
            while (end < w && inked[static_cast<std::size_t>(end)]) ++end;
            runs.push_back({x, end});
            x = end;
        }
        return runs;
    }

    Scene scene;
    std::unique_ptr<OffscreenTarget> target;
};

TEST_P(TextSpacingTest, GlyphsOfOneLetterStandAtEvenGapsAndNoneDropOut) {
    constexpr std::size_t kRun = 10;
    // Runs of one letter, so that every gap should come out the same; words
    // between them, as a chat line has.
    const std::u16string run(kRun, u'o');
    Draw(u"about " + run + u" meeting " + run);
    // Words: ink runs apart by more than a quarter of the font's pixel size
    // (a space); letters sit closer.
    const float fontPixels = 46 * scene.Find("Canvas")->GetComponent<Canvas>()->ScaleFactor();
    std::vector<std::vector<Ink>> words(1);
    for (const Ink& ink : Runs()) {
        if (!words.back().empty() && ink.x0 - words.back().back().x1 > fontPixels * 0.25f)
            words.emplace_back();
        words.back().push_back(ink);
    }
    ASSERT_EQ(words.size(), 4u) << "at " << fontPixels << " pixels a word split or joined";
    EXPECT_GE(words[0].size(), 4u) << "letters of \"about\" dropped out";
    for (const std::size_t w : {std::size_t{1}, std::size_t{3}}) {
        SCOPED_TRACE("word " + std::to_string(w));
        const std::vector<Ink>& o = words[w];
        ASSERT_EQ(o.size(), kRun) << "letters merged or dropped out";
        int lo = 1 << 20, hi = -1, wlo = 1 << 20, whi = -1;
        for (std::size_t i = 0; i < o.size(); ++i) {
            wlo = std::min(wlo, o[i].x1 - o[i].x0);
            whi = std::max(whi, o[i].x1 - o[i].x0);
            if (i + 1 == o.size()) break;
            lo = std::min(lo, o[i + 1].x0 - o[i].x1);
            hi = std::max(hi, o[i + 1].x0 - o[i].x1);
        }
        EXPECT_GE(lo, 1) << "glyphs touch";
        EXPECT_LE(hi - lo, 1) << "gaps from " << lo << " to " << hi << " pixels";
        EXPECT_LE(whi - wlo, 0) << "widths from " << wlo << " to " << whi << " pixels";
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneAndDesktopSizes, TextSpacingTest,
                         testing::Values(Size{360, 640}, Size{540, 960}, Size{1080, 1920},
                                         Size{1280, 1000}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
