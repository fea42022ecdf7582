#pragma once
// Text helpers between the game's 16-bit strings (lengths count code units)
// and UTF-8 files, plus one-unit-to-one-unit case mapping for the scripts our
// content uses.

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

inline constexpr char32_t kReplacementChar = U'\uFFFD';

// Each ill-formed part of the input becomes one U+FFFD (overlong forms,
// encoded surrogates, values past U+10FFFF, cut-off sequences). A truncated but
// otherwise valid prefix counts as one part, so "\xE2\x82" + "A" gives
// U+FFFD 'A', and every stray byte gives its own U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
// Lone surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
bool IsValidUtf8(std::string_view text);

// Reads the code point starting at s[index] and moves index past it (one or
// two units). A lone surrogate reads as U+FFFD and moves one unit.
// Requires index < s.size(); at or past the end it returns 0 and leaves
// index alone.
char32_t DecodeUtf16(std::u16string_view s, std::size_t& index);
// Surrogate code points and values past U+10FFFF are appended as U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);
void AppendUtf16(std::u16string& out, char32_t codePoint);

// Case mapping, always one unit to one unit, so lengths and character indices
// never move. Covered: Basic Latin, Latin-1, Latin Extended-A, Greek and
// Coptic, Cyrillic and Cyrillic Supplement, following Unicode's simple case
// mappings; every other unit (surrogates included) comes back unchanged.
// Where the full mapping would change the length we keep the letter as is:
//   ToUpper: ß, ŉ, ΐ, ΰ stay unchanged (no "SS").
// Other points worth knowing:
//   ÿ <-> Ÿ (U+0178), µ (U+00B5) -> Μ, ſ -> S, ı -> I, ς -> Σ, ϐ -> Β;
//   ToLower: İ (U+0130) -> i, ẞ (U+1E9E) -> ß, Σ -> σ.
// No locale rules (Turkish I stays I -> i).
char16_t ToUpper(char16_t c);
char16_t ToLower(char16_t c);
std::u16string ToUpper(std::u16string_view text);
// Like the unit form, except that a capital sigma ending a word becomes final
// ς: a letter comes before it and no letter after it (combining marks
// U+0300..U+036F between are skipped).
std::u16string ToLower(std::u16string_view text);

}  // namespace Engine
