// The SDL_ttf fonts as layout sees them.

#include "engine/backend/sdl/TtfFont.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/core/Utf16.h"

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

// The emoji pictures taken straight from FreeType are what SDL_ttf renders
// for the same text, pixel for pixel: every emoji the shipped content draws
// alone (with and without a presentation selector after it), and one SDL_ttf
// would pad, which is left to it.
TEST_F(TtfFontTest, CellGlyphsAreWhatSdlTtfRenders) {
    std::set<std::string> emoji = {"\U0001F431", "\u2764\uFE0F", "\u2615", "\u263A"};
    for (const auto& entry : std::filesystem::recursive_directory_iterator("assets/content")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        for (std::size_t at = text.find("\"emoji:"); at != std::string::npos;
             at = text.find("\"emoji:", at + 1)) {
            const std::size_t start = at + 7, end = text.find('"', start);
            emoji.insert(text.substr(start, end - start));
        }
    }
    TtfFont& font = FontLibrary::Shared().Emoji();
    TTF_Font* face = font.FaceForRaster(font.StrikeSize());
    ASSERT_TRUE(face);
    int fast = 0, single = 0;
    for (const std::string& e : emoji) {
        const std::u16string units = Utf8ToUtf16(e);
        std::size_t i = 0;
        const char32_t first = DecodeUtf16(units, i);
        if (i < units.size() && units[i] == 0xFE0F) ++i;
        if (i != units.size() || !font.HasGlyph(first)) continue;
        ++single;
        SCOPED_TRACE(e);
        std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> mine(font.RenderCellGlyph(first),
                                                                  SDL_FreeSurface);
        if (!mine) continue;
        ++fast;
        std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> theirs(
            TTF_RenderUTF8_Blended(face, e.c_str(), SDL_Color{255, 255, 255, 255}),
            SDL_FreeSurface);
        ASSERT_TRUE(theirs);
        ASSERT_EQ(mine->w, theirs->w);
        ASSERT_EQ(mine->h, theirs->h);
        ASSERT_EQ(theirs->format->format, SDL_PIXELFORMAT_ARGB8888);
        int wrong = 0;
        for (int y = 0; y < mine->h; ++y)
            wrong += std::memcmp(static_cast<const Uint8*>(mine->pixels) + y * mine->pitch,
                                 static_cast<const Uint8*>(theirs->pixels) + y * theirs->pitch,
                                 static_cast<std::size_t>(mine->w) * 4) != 0;
        EXPECT_EQ(wrong, 0) << "rows differ";
    }
    EXPECT_GT(single, 20);
    EXPECT_EQ(fast, single) << "Noto's pictures all fill their cell";
    // Only a bitmap font has cells.
    EXPECT_EQ(FontLibrary::Shared().Regular().RenderCellGlyph(U'A'), nullptr);
}

// The text glyphs taken straight from FreeType are where and what SDL_ttf
// renders: the same coverage as alpha, white, at the pen on the baseline,
// and nothing else inked. Those SDL_ttf would move (a capital's accent above
// the ascent at a small size) are refused, and left to it.
TEST_F(TtfFontTest, CoverageIsWhatSdlTtfRenders) {
    int fast = 0, refused = 0;
    for (const FontStyle style :
         {FontStyle::Regular, FontStyle::Bold, FontStyle::Italic, FontStyle::BoldItalic}) {
        TtfFont& font = *Library().Face(style);
        for (const int size : {9, 14, 23, 40, 97}) {
            TTF_Font* face = font.FaceForRaster(size);
            ASSERT_TRUE(face);
            // Latin, then punctuation and the invisible characters among it.
            std::vector<char32_t> chars;
            for (char32_t c = U'!'; c < U'\u0180'; ++c) chars.push_back(c);
            for (char32_t c = U'\u2000'; c < U'\u2070'; ++c) chars.push_back(c);
            for (char32_t c : {U'\uFE0F', U'\uFEFF'}) chars.push_back(c);
            for (const char32_t c : chars) {
                if (!TTF_GlyphIsProvided32(face, c)) continue;
                TtfFont::Coverage coverage;
                if (!font.RenderCoverage(size, c, coverage)) {
                    ++refused;
                    continue;
                }
                ++fast;
                SCOPED_TRACE(testing::Message()
                             << "size " << size << " U+" << std::hex << static_cast<unsigned>(c));
                int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
                TTF_GlyphMetrics32(face, c, &minX, &maxX, &minY, &maxY, &advance);
                std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> rendered(
                    TTF_RenderGlyph32_Blended(face, c, SDL_Color{255, 255, 255, 255}),
                    SDL_FreeSurface);
                if (!rendered) {
                    // Nothing to draw (a soft hyphen): then no ink either.
                    EXPECT_EQ(std::count_if(coverage.pixels,
                                            coverage.pixels + coverage.height * coverage.pitch,
                                            [](std::uint8_t a) { return a != 0; }),
                              0);
                    continue;
                }
                std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> theirs(
                    SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0),
                    SDL_FreeSurface);
                ASSERT_TRUE(theirs);
                const int left = (minX < 0 ? -minX : 0) + coverage.left;
                const int top = TTF_FontAscent(face) - coverage.top;
                int wrong = 0;
                for (int y = 0; y < theirs->h; ++y) {
                    for (int x = 0; x < theirs->w; ++x) {
                        const Uint32 p = reinterpret_cast<const Uint32*>(
                            static_cast<const Uint8*>(theirs->pixels) + y * theirs->pitch)[x];
                        const int u = x - left, v = y - top;
                        const unsigned a =
                            u >= 0 && v >= 0 && u < coverage.width && v < coverage.height
                                ? coverage.pixels[v * coverage.pitch + u]
                                : 0;
                        wrong += (p >> 24) != a || (a != 0 && (p & 0xFFFFFFu) != 0xFFFFFFu);
                    }
                }
                EXPECT_EQ(wrong, 0);
            }
        }
    }
    EXPECT_GT(fast, 4000);
    EXPECT_GT(refused, 0);
    // A bitmap font has no outlines to cover.
    TtfFont::Coverage none;
    EXPECT_FALSE(FontLibrary::Shared().Emoji().RenderCoverage(109, U'\U0001F431', none));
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

// On the desktop SDL_ttf shapes text with HarfBuzz: a joined sequence is the
// font's one glyph, as wide as a single emoji, not its parts side by side.
TEST(FontLibraryTest, TheDesktopShaperJoinsEmojiSequences) {
    std::string error;
    ASSERT_TRUE(FontLibrary::EnsureShared(error)) << error;
    TTF_Font* face = TTF_OpenFont(FontLibrary::FindSystemFont("NotoColorEmoji.ttf").c_str(), 109);
    ASSERT_NE(face, nullptr) << TTF_GetError();
    const auto width = [face](const char* utf8) {
        int w = 0, h = 0;
        EXPECT_EQ(TTF_SizeUTF8(face, utf8, &w, &h), 0) << TTF_GetError();
        return w;
    };
    const int single = width("\U0001F469");
    EXPECT_GT(single, 0);
    EXPECT_EQ(width("\U0001F469\u200D\U0001F4BB"), single);    // woman, ZWJ, laptop
    EXPECT_EQ(width("\U0001F3C3\u200D\u2640\uFE0F"), single);  // woman running
    EXPECT_EQ(width("\U0001F469\U0001F4BB"), 2 * single);      // no joiner: two
    TTF_CloseFont(face);
}

}  // namespace
