/*
 * Checks the conversions between UTF-8 and UTF-16, the stepping decoder and the case mapping,
 * mostly through tables of input and expected output. Ill-formed input in either direction has to
 * turn into replacement characters instead of stopping the conversion. Case mapping is tested
 * first on single units, then over the whole 16-bit range, and last on strings, where a unit's
 * neighbours can matter. The tests are independent; what they share is the hex dump used in
 * failure messages.
 */
#include "engine/core/Utf16.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Shows a 16-bit string as hex units, so a failure says which unit differs.
std::string Units(std::u16string_view s) {
    std::string out;
    // A 16-bit unit prints as exactly four digits, so with the space and the terminator 6 of the 8
    // bytes are used.
    char buf[8];
    for (char16_t c : s) {
        std::snprintf(buf, sizeof buf, "%04X ", static_cast<unsigned>(c));
        out += buf;
    }
    return out;
}

struct DecodeCase {
    const char* what;
    // A string with its own length, not a char pointer, so that the case with a nul inside keeps
    // its three characters.
    std::string utf8;
    std::u16string expected;
    // Kept apart from the expected text because a replacement character written properly in the
    // input is valid, yet decodes to the same unit as an error does.
    bool valid;
};

}  // namespace

// The start of a sequence that is cut short becomes one replacement: E2 82 before "A" gives one. A
// byte that cannot follow its lead is judged by itself, so E0 80 80 gives three, one for the lead
// and one for each stray 80. In C3 C3 A9 the first lead is replaced and the second still forms a
// letter with A9. Some literals are split in two because a hex escape swallows all hex digits
// after it, and "A" and "b" are hex digits.
TEST(Utf8ToUtf16Test, DecodesAndReplacesEachIllFormedPart) {
    // clang-format off
    const std::vector<DecodeCase> cases = {
        {"empty", "", u"", true},
        {"ascii", "Hello", u"Hello", true},
        {"embedded nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3), true},
        {"two-byte", "\xC3\xA9", u"\u00E9", true},
        {"cyrillic yo", "\xD1\x91\xD0\x81", u"\u0451\u0401", true},
        {"three-byte", "\xE2\x82\xAC", u"\u20AC", true},
        {"emoji is a surrogate pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00", true},
        {"highest code point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF", true},
        {"replacement char itself is valid", "\xEF\xBF\xBD", u"\uFFFD", true},
        {"stray continuation", "a\x80" "b", u"a\uFFFDb", false},
        {"overlong two-byte", "\xC0\xAF", u"\uFFFD\uFFFD", false},
        {"overlong three-byte", "\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD", false},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
        {"invalid lead", "\xF5" "A\xFF", u"\uFFFDA\uFFFD", false},
        {"cut short before ascii", "\xE2\x82" "A", u"\uFFFDA", false},
        {"cut short at end", "ok\xF0\x9F\x98", u"ok\uFFFD", false},
        {"lead followed by lead", "\xC3\xC3\xA9", u"\uFFFD\u00E9", false},
    };
    // clang-format on
    for (const DecodeCase& c : cases) {
        // Names the table row in a failure message, since the checks below run in one loop for all
        // rows.
        SCOPED_TRACE(c.what);
        std::u16string got = Utf8ToUtf16(c.utf8);
        EXPECT_EQ(got, c.expected) << Units(got);
        EXPECT_EQ(IsValidUtf8(c.utf8), c.valid);
    }
}

// A lone surrogate costs one unit and becomes the three bytes EF BF BD. In the last row, D83D D83D
// DE00, the converter must give up just the first unit, or the good pair behind it would be lost.
TEST(Utf16ToUtf8Test, ReplacesLoneSurrogates) {
    const std::vector<std::pair<std::u16string, std::string>> cases = {
        {u"\xD83D", "\xEF\xBF\xBD"},                              // high at the end
        {u"\xDE00x", "\xEF\xBF\xBDx"},                            // low alone
        {u"\xD83Dx", "\xEF\xBF\xBDx"},                            // high before a non-low
        {u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},            // pair in the wrong order
        {u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},  // extra high, then a pair
    };
    for (const auto& [utf16, utf8] : cases) {
        SCOPED_TRACE(Units(utf16));
        EXPECT_EQ(Utf16ToUtf8(utf16), utf8);
    }
}

// The comparison is byte for byte, so nothing may be composed, reordered or dropped on the way.
// The family sequence, for example, becomes five units: two for each person and one for the joiner
// between them.
TEST(Utf16RoundTripTest, ValidTextSurvivesBothWays) {
    const std::vector<std::string> texts = {
        "plain words",
        "caf\xC3\xA9 \xC3\xBF",                          // café ÿ
        "\xCE\xBF\xCE\xB4\xCF\x8C\xCF\x82",              // οδός
        "\xD1\x91\xD0\xBB\xD0\xBA\xD0\xB0",              // ёлка
        "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9",  // family ZWJ sequence
        "\xF0\x9F\x87\xBA\xF0\x9F\x87\xA6",              // flag: two regional indicators
        "\xF0\x9F\x90\xB6\xF0\x9F\x90\xB1!",             // dog cat !
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text);
    }
    // Lengths count 16-bit units: one emoji is two.
    EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x90\xB6").size(), 2u);
}

TEST(DecodeUtf16Test, StepsOverPairsAndLoneSurrogates) {
    // The literal is split before "b", which would otherwise be read as one more digit of the hex
    // escape.
    const std::u16string text =
        u"a\xD83D\xDE00\xD800"
        "b";
    // The second number is the index after the call: the pair moves it from 1 to 3, the lone
    // surrogate from 3 to 4.
    const std::vector<std::pair<char32_t, std::size_t>> expected = {
        {U'a', 1}, {U'\U0001F600', 3}, {kReplacementChar, 4}, {U'b', 5}};
    // Carried from one call to the next by the function itself, so one wrong step also spoils the
    // rows after it.
    std::size_t index = 0;
    for (const auto& [cp, next] : expected) {
        EXPECT_EQ(DecodeUtf16(text, index), cp);
        EXPECT_EQ(index, next);
    }
}

// The rows sit on both sides of the points where the encoded length changes: 7F is the last
// one-byte value and 80 the first of two bytes, 7FF and 800 divide two from three, FFFF and 10000
// divide three from four. Surrogates and values past 10FFFF are not characters and come out as the
// replacement.
TEST(AppendCodePointTest, EncodesBoundariesAndReplacesInvalid) {
    struct Case {
        char32_t cp;
        std::string utf8;
        std::u16string utf16;
    };
    const std::vector<Case> cases = {
        {0x7F, "\x7F", u"\x7F"},
        {0x80, "\xC2\x80", u"\x80"},
        {0x7FF, "\xDF\xBF", u"\x7FF"},
        {0x800, "\xE0\xA0\x80", u"\x800"},
        {0xFFFF, "\xEF\xBF\xBF", u"\xFFFF"},
        {0x10000, "\xF0\x90\x80\x80", u"\xD800\xDC00"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        {0xD800, "\xEF\xBF\xBD", u"\xFFFD"},
        {0xDFFF, "\xEF\xBF\xBD", u"\xFFFD"},
        {0x110000, "\xEF\xBF\xBD", u"\xFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.cp));
        // Starts with some text to show that the function adds to the string and does not
        // overwrite it.
        std::string utf8 = "<";
        AppendUtf8(utf8, c.cp);
        EXPECT_EQ(utf8, "<" + c.utf8);
        std::u16string utf16 = u"<";
        AppendUtf16(utf16, c.cp);
        EXPECT_EQ(utf16, u"<" + c.utf16) << Units(utf16);
    }
}

TEST(CaseMappingTest, MapsOneUnitToOneUnit) {
    struct Case {
        const char* what;
        char16_t c;
        char16_t upper;
        char16_t lower;
    };
    // One unit must map to one unit, so letters whose capital form needs two, such as sharp s,
    // stay as they are. The mapping need not be reversible: capital sharp s lowers to the small
    // one, which does not go back. In the Latin rows capitals are even up to U+0132 but odd from
    // U+0139 to U+013D, so a rule based on parity has to switch between such ranges.
    const std::vector<Case> cases = {
        {"a", u'a', u'A', u'a'},
        {"Z", u'Z', u'Z', u'z'},
        {"digit", u'7', u'7', u'7'},
        {"e acute", u'\u00E9', u'\u00C9', u'\u00E9'},
        {"E acute", u'\u00C9', u'\u00C9', u'\u00E9'},
        {"times sign", u'\u00D7', u'\u00D7', u'\u00D7'},
        {"division sign", u'\u00F7', u'\u00F7', u'\u00F7'},
        {"sharp s stays", u'\u00DF', u'\u00DF', u'\u00DF'},
        {"y diaeresis", u'\u00FF', u'\u0178', u'\u00FF'},
        {"Y diaeresis", u'\u0178', u'\u0178', u'\u00FF'},
        {"micro sign", u'\u00B5', u'\u039C', u'\u00B5'},
        {"feminine ordinal", u'\u00AA', u'\u00AA', u'\u00AA'},
        {"A macron pair", u'\u0101', u'\u0100', u'\u0101'},
        {"IJ ligature", u'\u0132', u'\u0132', u'\u0133'},
        {"L acute (odd capital)", u'\u0139', u'\u0139', u'\u013A'},
        {"l caron", u'\u013E', u'\u013D', u'\u013E'},
        {"kra has no capital", u'\u0138', u'\u0138', u'\u0138'},
        {"n apostrophe stays", u'\u0149', u'\u0149', u'\u0149'},
        {"z caron", u'\u017E', u'\u017D', u'\u017E'},
        {"dotted I", u'\u0130', u'\u0130', u'i'},
        {"dotless i", u'\u0131', u'I', u'\u0131'},
        {"long s", u'\u017F', u'S', u'\u017F'},
        {"capital sharp s", u'\u1E9E', u'\u1E9E', u'\u00DF'},
        {"alpha", u'\u03B1', u'\u0391', u'\u03B1'},
        {"omega", u'\u03A9', u'\u03A9', u'\u03C9'},
        {"sigma", u'\u03C3', u'\u03A3', u'\u03C3'},
        {"final sigma", u'\u03C2', u'\u03A3', u'\u03C2'},
        {"capital sigma", u'\u03A3', u'\u03A3', u'\u03C3'},
        {"unassigned between rho and sigma", u'\u03A2', u'\u03A2', u'\u03A2'},
        {"alpha tonos", u'\u03AC', u'\u0386', u'\u03AC'},
        {"omicron tonos", u'\u038C', u'\u038C', u'\u03CC'},
        {"omega tonos", u'\u03CE', u'\u038F', u'\u03CE'},
        {"iota dialytika tonos stays", u'\u0390', u'\u0390', u'\u0390'},
        {"beta symbol", u'\u03D0', u'\u0392', u'\u03D0'},
        {"lunate sigma", u'\u03F2', u'\u03F9', u'\u03F2'},
        {"reversed lunate sigma", u'\u03FD', u'\u03FD', u'\u037B'},
        {"Cyrillic yo", u'\u0451', u'\u0401', u'\u0451'},
        {"Cyrillic YO", u'\u0401', u'\u0401', u'\u0451'},
        {"Cyrillic ya", u'\u044F', u'\u042F', u'\u044F'},
        {"Cyrillic yat", u'\u0463', u'\u0462', u'\u0463'},
        {"palochka", u'\u04CF', u'\u04C0', u'\u04CF'},
        {"zhe breve (odd capital)", u'\u04C1', u'\u04C1', u'\u04C2'},
        {"last of Cyrillic Supplement", u'\u052F', u'\u052E', u'\u052F'},
        {"CJK", u'\u4E2D', u'\u4E2D', u'\u4E2D'},
        {"surrogate", u'\xD83D', u'\xD83D', u'\xD83D'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cast so that a failure shows the two values as plain numbers.
        EXPECT_EQ(static_cast<unsigned>(ToUpper(c.c)), static_cast<unsigned>(c.upper));
        EXPECT_EQ(static_cast<unsigned>(ToLower(c.c)), static_cast<unsigned>(c.lower));
    }
}

// A pair range off by one shows up as a letter that keeps moving.
TEST(CaseMappingTest, MappingTwiceChangesNothingMore) {
    // The counter is wider than a unit on purpose: a char16_t would wrap from FFFF to 0 and the
    // loop would not end.
    for (unsigned u = 0; u <= 0xFFFF; ++u) {
        const auto c = static_cast<char16_t>(u);
        // Stops at the first bad unit and prints it in hex, instead of reporting thousands of
        // failures.
        ASSERT_EQ(ToUpper(ToUpper(c)), ToUpper(c)) << std::hex << u;
        ASSERT_EQ(ToLower(ToLower(c)), ToLower(c)) << std::hex << u;
    }
}

// Sharp s keeps its one unit, and the two halves of the emoji pass through unchanged. Both small
// sigmas, medial and final, go to the same capital.
TEST(CaseMappingTest, StringsKeepTheirLength) {
    const std::vector<std::pair<std::u16string, std::u16string>> upper = {
        {u"\u0451\u043B\u043A\u0430", u"\u0401\u041B\u041A\u0410"},  // ёлка
        {u"stra\u00DFe", u"STRA\u00DFE"},
        {u"cat \xD83D\xDC31!", u"CAT \xD83D\xDC31!"},
        {u"\u03BF\u03B4\u03CC\u03C2", u"\u039F\u0394\u038C\u03A3"},  // οδός
    };
    for (const auto& [in, out] : upper) {
        SCOPED_TRACE(Units(in));
        EXPECT_EQ(ToUpper(in), out) << Units(ToUpper(in));
    }
}

// A capital sigma becomes the final form when a letter stands before it and none follows.
// Combining marks do not break the link to the letter, so alpha, accent, sigma still ends in the
// final form, while a digit before it does not count as a letter. This needs the neighbours, so it
// holds for the string overload; the single-unit overload gives the medial form.
TEST(CaseMappingTest, CapitalSigmaEndingAWordLowersToFinalSigma) {
    const std::vector<std::pair<std::u16string, std::u16string>> cases = {
        {u"\u039F\u0394\u039F\u03A3", u"\u03BF\u03B4\u03BF\u03C2"},    // ΟΔΟΣ
        {u"\u0391\u03A3 \u0391\u03A3", u"\u03B1\u03C2 \u03B1\u03C2"},  // two words
        {u"\u0391\u03A3\u0391", u"\u03B1\u03C3\u03B1"},                // inside a word
        {u"\u03A3\u0391", u"\u03C3\u03B1"},                            // starting a word
        {u"\u03A3", u"\u03C3"},                                        // alone
        {u"\u0391\u03A3.", u"\u03B1\u03C2."},                          // before punctuation
        {u"\u0391\u03A3\u0301", u"\u03B1\u03C2\u0301"},                // then a combining mark
        {u"\u0391\u0301\u03A3", u"\u03B1\u0301\u03C2"},                // mark before it
        {u"\u0391\u03A3\xD83D\xDE00", u"\u03B1\u03C2\xD83D\xDE00"},    // then an emoji
        {u"1\u03A3", u"1\u03C3"},                                      // no letter before
        {u"\u00DF\u03A3", u"\u00DF\u03C2"},                            // after sharp s
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(Units(in));
        EXPECT_EQ(ToLower(in), out) << Units(ToLower(in));
    }
}
