/*
 * Converts text between UTF-8 and 16-bit strings and maps letter case one unit at a time. Both
 * decoders return one code point and move the caller's index past what they read, even for
 * ill-formed input, so the conversion loops keep advancing. Case mapping picks a helper by code
 * block, and the helper applies fixed offsets, odd/even pairing or a small table. The string forms
 * run the unit forms over a copy, with lower-casing also looking at a sigma's neighbours.
 */
#include "engine/core/Utf16.h"

#include <cassert>

namespace Engine {

namespace {

bool IsHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}
bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// Reads one code point at text[i] and moves i past it; an ill-formed part
// (lead byte plus the continuation bytes that still fitted) reads as
// U+FFFD with valid = false.
char32_t DecodeUtf8(std::string_view text, std::size_t& i, bool& valid) {
    // Needs i < text.size(). At least this byte is consumed, which is what lets the callers' loops
    // end.
    const auto b = static_cast<unsigned char>(text[i++]);
    valid = true;
    if (b < 0x80) return b;
    int need = 0;
    char32_t cp = 0;
    // The second byte's range is narrower after some leads: that is what
    // rules out overlong forms, surrogates and values past U+10FFFF.
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    // C0 and C1 could only start overlong forms, and F5 upwards would pass U+10FFFF, so these
    // leads join stray continuation bytes in the last branch.
    if (b >= 0xC2 && b <= 0xDF) {
        need = 1;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        need = 2;
        cp = b & 0x0F;
        // After E0, a second byte below A0 would encode a value under U+0800; after ED, one above
        // 9F would encode a surrogate.
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        need = 3;
        cp = b & 0x07;
        // After F0, a second byte below 90 would encode a value under U+10000; after F4, one above
        // 8F would pass U+10FFFF.
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        valid = false;
        return kReplacementChar;
    }
    for (int k = 0; k < need; ++k) {
        if (i >= text.size()) {
            valid = false;
            return kReplacementChar;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < lo || c > hi) {
            valid = false;  // c starts the next part
            return kReplacementChar;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
        ++i;
        // Only the second byte has a narrowed range, so the full one is restored for the rest.
        lo = 0x80;
        hi = 0xBF;
    }
    return cp;
}

char16_t Unit(unsigned v) {
    return static_cast<char16_t>(v);
}

// Pairs laid out upper, lower, upper, lower...: evenUpper says whether the
// capital sits on the even code point.
bool IsLowerOfPair(unsigned c, bool evenUpper) {
    // With evenUpper, 0x101 is the small letter of 0x100; without it, 0x13A is the small letter of
    // 0x139.
    return ((c & 1) != 0) == evenUpper;
}

char16_t UpperLatin(unsigned c) {
    if (c < 0x80) return Unit(c >= 'a' && c <= 'z' ? c - 0x20 : c);
    if (c < 0x100) {
        // The capitals of 0xB5 and 0xFF lie outside Latin-1, so the 0x20 offset cannot reach them.
        if (c == 0xB5) return 0x039C;
        if (c == 0xFF) return 0x0178;
        // 0xF7 is the division sign, sitting among the small letters.
        if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return Unit(c - 0x20);
        return Unit(c);
    }
    if (c == 0x131) return 'I';
    if (c == 0x17F) return 'S';
    // 0x138, 0x149 and 0x178 belong to no neighbouring pair, so each one shifts the parity:
    // capitals are even up to 0x137, odd from 0x139, even from 0x14A and odd again from 0x179.
    if ((c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return Unit(IsLowerOfPair(c, true) ? c - 1 : c);
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return Unit(IsLowerOfPair(c, false) ? c - 1 : c);
    return Unit(c);
}

char16_t LowerLatin(unsigned c) {
    if (c < 0x80) return Unit(c >= 'A' && c <= 'Z' ? c + 0x20 : c);
    // 0xD7 is the multiplication sign, the gap among the capitals.
    if (c < 0x100) return Unit(c >= 0xC0 && c <= 0xDE && c != 0xD7 ? c + 0x20 : c);
    if (c == 0x130) return 'i';
    if (c == 0x178) return 0x00FF;
    if ((c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return Unit(IsLowerOfPair(c, true) ? c : c + 1);
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return Unit(IsLowerOfPair(c, false) ? c : c + 1);
    return Unit(c);
}

// Greek letters that do not follow a block pattern: {letter, its other case}.
struct CasePair {
    char16_t from;
    char16_t to;
};
// clang-format off
constexpr CasePair kGreekToUpper[] = {
    {0x371, 0x370}, {0x373, 0x372}, {0x377, 0x376}, {0x3AC, 0x386},
    {0x3C2, 0x3A3},  // final sigma
    {0x3CC, 0x38C}, {0x3D0, 0x392}, {0x3D1, 0x398}, {0x3D5, 0x3A6}, {0x3D6, 0x3A0},
    {0x3D7, 0x3CF}, {0x3F0, 0x39A}, {0x3F1, 0x3A1}, {0x3F2, 0x3F9}, {0x3F3, 0x37F},
    {0x3F5, 0x395}, {0x3F8, 0x3F7}, {0x3FB, 0x3FA},
};
// Not a mirror of the table above: variants such as 0x3D0 share a capital whose small form is the
// ordinary letter. 0x3A2 maps to itself so that the 0x20 offset in LowerGreek does not turn it
// into 0x3C2, the final sigma.
constexpr CasePair kGreekToLower[] = {
    {0x370, 0x371}, {0x372, 0x373}, {0x376, 0x377}, {0x37F, 0x3F3}, {0x386, 0x3AC},
    {0x38C, 0x3CC},
    {0x3A2, 0x3A2},  // unassigned, sits between Ρ and Σ
    {0x3CF, 0x3D7}, {0x3F4, 0x3B8}, {0x3F7, 0x3F8}, {0x3F9, 0x3F2}, {0x3FA, 0x3FB},
};
// clang-format on

template <std::size_t N>
bool FindPair(const CasePair (&pairs)[N], unsigned c, char16_t& to) {
    for (const CasePair& p : pairs) {
        if (p.from == c) {
            to = p.to;
            return true;
        }
    }
    return false;
}

char16_t UpperGreek(unsigned c) {
    // The table has to come before the ranges: 0x3C2 lies within 0x3B1 to 0x3CB and would
    // otherwise become the unassigned 0x3A2.
    if (char16_t to = 0; FindPair(kGreekToUpper, c, to)) return to;
    if (c >= 0x37B && c <= 0x37D) return Unit(c + 0x82);
    // The accented letters have their own offsets: 0x3AD - 0x25 is 0x388, and below 0x3CD - 0x3F
    // is 0x38E. LowerGreek adds the same amounts back.
    if (c >= 0x3AD && c <= 0x3AF) return Unit(c - 0x25);
    if (c >= 0x3B1 && c <= 0x3CB) return Unit(c - 0x20);
    if (c >= 0x3CD && c <= 0x3CE) return Unit(c - 0x3F);
    if (c >= 0x3D8 && c <= 0x3EF) return Unit(IsLowerOfPair(c, true) ? c - 1 : c);
    return Unit(c);
}

char16_t LowerGreek(unsigned c) {
    if (char16_t to = 0; FindPair(kGreekToLower, c, to)) return to;
    if (c >= 0x388 && c <= 0x38A) return Unit(c + 0x25);
    if (c >= 0x38E && c <= 0x38F) return Unit(c + 0x3F);
    if (c >= 0x391 && c <= 0x3AB) return Unit(c + 0x20);
    if (c >= 0x3D8 && c <= 0x3EF) return Unit(IsLowerOfPair(c, true) ? c : c + 1);
    if (c >= 0x3FD && c <= 0x3FF) return Unit(c - 0x82);
    return Unit(c);
}

char16_t UpperCyrillic(unsigned c) {
    if (c >= 0x430 && c <= 0x44F) return Unit(c - 0x20);
    if (c >= 0x450 && c <= 0x45F) return Unit(c - 0x50);
    // The partner of 0x4CF is 0x4C0, at the far end of the block. That shifts the pairs between
    // them, so capitals are odd from 0x4C1 to 0x4CD.
    if (c == 0x4CF) return 0x4C0;
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F))
        return Unit(IsLowerOfPair(c, true) ? c - 1 : c);
    if (c >= 0x4C1 && c <= 0x4CE) return Unit(IsLowerOfPair(c, false) ? c - 1 : c);
    return Unit(c);
}

char16_t LowerCyrillic(unsigned c) {
    if (c >= 0x400 && c <= 0x40F) return Unit(c + 0x50);
    if (c >= 0x410 && c <= 0x42F) return Unit(c + 0x20);
    if (c == 0x4C0) return 0x4CF;
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F))
        return Unit(IsLowerOfPair(c, true) ? c : c + 1);
    if (c >= 0x4C1 && c <= 0x4CE) return Unit(IsLowerOfPair(c, false) ? c : c + 1);
    return Unit(c);
}

// Letters with case but no one-unit mapping; they still count as letters for
// the final sigma rule.
bool IsUnmappedCasedLetter(char16_t c) {
    return c == 0xDF || c == 0x138 || c == 0x149 || c == 0x390 || c == 0x3B0;
}

// A unit counts as a letter here if either mapping changes it, so a change to the case ranges or
// tables also changes where a word ends for the sigma rule.
bool IsCased(char16_t c) {
    return ToUpper(c) != c || ToLower(c) != c || IsUnmappedCasedLetter(c);
}

bool IsCombiningMark(char16_t c) {
    return c >= 0x300 && c <= 0x36F;
}

// Takes the index of a capital sigma and looks outwards both ways past combining marks. A sigma
// with no letter before it, such as one standing alone, does not end a word.
bool EndsWord(std::u16string_view text, std::size_t sigma) {
    std::size_t before = sigma;
    while (before > 0 && IsCombiningMark(text[before - 1])) --before;
    if (before == 0 || !IsCased(text[before - 1])) return false;
    std::size_t after = sigma + 1;
    while (after < text.size() && IsCombiningMark(text[after])) ++after;
    return after == text.size() || !IsCased(text[after]);
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
    // Never more units than bytes: size once, fill, trim.
    std::u16string out(text.size(), u'\0');
    std::size_t n = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out[n++] = b;
            ++i;
            continue;
        }
        bool valid = true;
        char32_t cp = DecodeUtf8(text, i, valid);
        if (cp < 0x10000) {
            out[n++] = static_cast<char16_t>(cp);
        } else {
            // U+1F600 leaves 0xF600: the upper ten bits 0x3D give D83D and the lower ten 0x200
            // give DE00.
            cp -= 0x10000;
            out[n++] = static_cast<char16_t>(0xD800 + (cp >> 10));
            out[n++] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
    }
    out.resize(n);
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    // A lower bound, exact for ASCII; other text can need up to three bytes per unit and makes the
    // string grow.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] < 0x80) {
            out.push_back(static_cast<char>(text[i++]));
            continue;
        }
        AppendUtf8(out, DecodeUtf16(text, i));
    }
    return out;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    bool valid = true;
    while (i < text.size()) {
        // The flag is tested, not the result, because a properly encoded U+FFFD in the input is
        // valid.
        DecodeUtf8(text, i, valid);
        if (!valid) return false;
    }
    return true;
}

char32_t DecodeUtf16(std::u16string_view s, std::size_t& index) {
    assert(index < s.size());
    // Keeps the documented result when NDEBUG removes the assert.
    if (index >= s.size()) return 0;
    const char32_t c = s[index++];
    // A high surrogate without its partner consumes only itself, so the unit after it is still
    // read in its own right.
    if (IsHighSurrogate(c) && index < s.size() && IsLowSurrogate(s[index])) {
        const char32_t low = s[index++];
        return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
    }
    return IsSurrogate(c) ? kReplacementChar : c;
}

void AppendUtf8(std::string& out, char32_t cp) {
    // Replacing before the length is chosen means that only well-formed sequences are appended.
    if (IsSurrogate(cp) || cp > 0x10FFFF) cp = kReplacementChar;
    auto put = [&out](char32_t byte) { out.push_back(static_cast<char>(byte)); };
    if (cp < 0x80) {
        put(cp);
    } else if (cp < 0x800) {
        // The lead byte carries the top bits and each later byte six more: U+00E9 becomes C3 A9.
        put(0xC0 | (cp >> 6));
        put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        put(0xE0 | (cp >> 12));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    } else {
        put(0xF0 | (cp >> 18));
        put(0x80 | ((cp >> 12) & 0x3F));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (IsSurrogate(cp) || cp > 0x10FFFF) cp = kReplacementChar;
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
        return;
    }
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

// The bounds here must match what the helpers handle, since each helper assumes a unit from its
// own block.
char16_t ToUpper(char16_t c) {
    if (c < 0x180) return UpperLatin(c);
    if (c >= 0x370 && c < 0x400) return UpperGreek(c);
    if (c >= 0x400 && c < 0x530) return UpperCyrillic(c);
    return c;
}

char16_t ToLower(char16_t c) {
    if (c < 0x180) return LowerLatin(c);
    if (c >= 0x370 && c < 0x400) return LowerGreek(c);
    if (c >= 0x400 && c < 0x530) return LowerCyrillic(c);
    if (c == 0x1E9E) return 0xDF;  // capital sharp s
    return c;
}

std::u16string ToUpper(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) c = ToUpper(c);
    return out;
}

std::u16string ToLower(std::u16string_view text) {
    std::u16string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The neighbours are read from the untouched text, not from out, which is already partly
        // lowered. In "ΣΑΣ" the first sigma has no letter before it and becomes σ, while the last
        // becomes ς.
        if (out[i] == 0x3A3 && EndsWord(text, i)) {
            out[i] = 0x3C2;
        } else {
            out[i] = ToLower(out[i]);
        }
    }
    return out;
}

}  // namespace Engine
