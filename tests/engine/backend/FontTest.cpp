// The SDL_ttf fonts as layout sees them.

#include "engine/backend/sdl/TtfFont.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/backend/sdl/FontLibrary.h"

using namespace Engine;

namespace {

class TtfFontTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(FontLibrary::EnsureShared(error)) << error;
    }
    const FontLibrary& Library() const { return FontLibrary::Shared(); }
};

TEST_F(TtfFontTest, AdvancesFollowTheGlyphShapes) {
    const TtfFont& text = Library().Regular();
    struct Case {
        char32_t wide, narrow;
    };
    for (const Case& c : {Case{U'W', U'i'}, Case{U'M', U'l'}, Case{U'm', U'.'}}) {
        EXPECT_GT(text.Advance(c.wide, 32), text.Advance(c.narrow, 32))
            << char(c.wide) << " vs " << char(c.narrow);
    }
    EXPECT_GT(text.Advance(U' ', 32), 0);
    EXPECT_GT(Library().Face(FontStyle::Bold)->Advance(U'W', 32), text.Advance(U'W', 32) * 0.99f);
}

TEST_F(TtfFontTest, MetricsScaleWithTheSize) {
    struct Case {
        const TtfFont* font;
        char32_t codePoint;
    };
    for (const Case& c :
         {Case{&Library().Regular(), U'W'}, Case{&Library().Emoji(), U'\U0001F431'}}) {
        const FontMetrics small = c.font->Metrics(16), big = c.font->Metrics(48);
        EXPECT_NEAR(big.ascent, 3 * small.ascent, 1e-3);
        EXPECT_NEAR(big.descent, 3 * small.descent, 1e-3);
        EXPECT_NEAR(big.lineHeight, 3 * small.lineHeight, 1e-3);
        EXPECT_NEAR(c.font->Advance(c.codePoint, 48), 3 * c.font->Advance(c.codePoint, 16), 1e-3);
        // Sane proportions: descent below the baseline is positive, the line
        // holds ascent and descent.
        EXPECT_GT(small.ascent, small.descent);
        EXPECT_GT(small.descent, 0);
        EXPECT_GE(small.lineHeight + 0.01f, small.ascent + small.descent);
        EXPECT_GT(small.ascent, 10);
        EXPECT_LT(small.ascent, 20);
    }
}

TEST_F(TtfFontTest, EmojiComeFromTheColourFallback) {
    const FontSet& fonts = Library().Fonts();
    struct Case {
        char32_t codePoint;
        GlyphSource source;
    };
    const Case cases[] = {
        {U'A', GlyphSource::Text},
        {U'\u00E9', GlyphSource::Text},          // é
        {U'\u0416', GlyphSource::Text},          // Cyrillic Zhe
        {U'\U0001F431', GlyphSource::Fallback},  // cat face, which the text face also has
        {U'\U0001F600', GlyphSource::Fallback},
        {U'\U0001F9E1', GlyphSource::Fallback},  // orange heart
    };
    for (const Case& c : cases) {
        const FontChoice choice = fonts.Choose(c.codePoint, FontStyle::Regular);
        EXPECT_EQ(choice.source, c.source) << std::hex << static_cast<unsigned>(c.codePoint);
        EXPECT_TRUE(choice.font->HasGlyph(c.codePoint))
            << std::hex << static_cast<unsigned>(c.codePoint);
    }
    EXPECT_FALSE(Library().Emoji().HasGlyph(U'A'));
    // The emoji face's only strike is 109 px; metrics scale from it.
    EXPECT_NEAR(Library().Emoji().Advance(U'\U0001F431', 109), 136, 1);
    EXPECT_NEAR(Library().Emoji().Advance(U'\U0001F431', 109.0f / 2), 68, 1);
}

TEST_F(TtfFontTest, KerningIsScaledAndCached) {
    const TtfFont& text = Library().Regular();
    ASSERT_TRUE(text.HasKerning());
    const float av = text.Kerning(U'A', U'V', 100);
    EXPECT_LT(av, 0);
    EXPECT_FLOAT_EQ(text.Kerning(U'A', U'V', 100), av);
    EXPECT_NEAR(text.Kerning(U'A', U'V', 50), av / 2, 1e-4);
    EXPECT_EQ(text.Kerning(U'o', U'o', 100), 0);
}

TEST(FontLibraryTest, AMissingFontNamesTheFileAndThePackage) {
    struct Case {
        FontFiles files;
        const char* package;
    };
    const std::string regular = FontLibrary::FindSystemFont("DejaVuSans.ttf");
    const Case cases[] = {
        {FontFiles{"/nonexistent/DejaVuSans.ttf", "", "", "", ""}, "fonts-dejavu-core"},
        {FontFiles{regular, "", "", "", "/nonexistent/NotoColorEmoji.ttf"},
         "fonts-noto-color-emoji"},
    };
    for (const Case& c : cases) {
        FontLibrary library;
        std::string error;
        EXPECT_FALSE(library.Load(c.files, error));
        EXPECT_FALSE(library.IsLoaded());
        EXPECT_NE(error.find("/nonexistent/"), std::string::npos) << error;
        EXPECT_NE(error.find(c.package), std::string::npos) << error;
    }
}

// The page's emoji font comes with emoji-sequences.txt, the code points its
// joined glyphs are drawn by (its SDL_ttf cannot join them itself).
TEST(FontLibraryTest, JoinedEmojiAreLookedUpBesideTheEmojiFont) {
    const std::filesystem::path dir =
        testing::TempDir() + "joined_emoji_" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string emoji = (dir / "NotoColorEmoji.ttf").string();
    std::filesystem::create_symlink(FontLibrary::FindSystemFont("NotoColorEmoji.ttf"), emoji);
    std::ofstream(dir / "emoji-sequences.txt") << "1F469 200D 1F4BB = F0008\n"
                                                  "not a line\n"
                                                  "1F3C3 = =\n"
                                                  "\n"
                                                  " \t\n"
                                                  "1F469 200D 1F52C = F0001\r\n"
                                                  "1F3C3 200D 2640 = F0000\n";
    FontLibrary library;
    std::string error;
    ASSERT_TRUE(library.Load(
        FontFiles{FontLibrary::FindSystemFont("DejaVuSans.ttf"), "", "", "", emoji}, error))
        << error;
    struct Case {
        const char* utf8;
        char32_t joined;
    };
    const Case cases[] = {
        {"\U0001F469\u200D\U0001F4BB", 0xF0008},        // woman, ZWJ, laptop
        {"\U0001F469\uFE0F\u200D\U0001F4BB", 0xF0008},  // selectors are left out
        {"\U0001F3C3\u200D\u2640\uFE0F", 0xF0000},      // a line after bad ones
        {"\U0001F469", 0},                              // a single emoji
        {"\U0001F469\u200D\U0001F52C", 0xF0001},        // a line ending in CR LF
        {"\U0001F469\u200D\U0001F373", 0},              // a sequence not listed
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(library.JoinedEmoji(c.utf8), c.joined) << c.utf8;
    // The desktop's system font comes with no list: sequences are its shaper's.
    ASSERT_TRUE(FontLibrary::EnsureShared(error)) << error;
    EXPECT_EQ(FontLibrary::Shared().JoinedEmoji("\U0001F469\u200D\U0001F4BB"), 0u);
    std::filesystem::remove_all(dir);
}

}  // namespace
