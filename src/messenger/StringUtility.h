#pragma once
// StringUtility: the word wrap of chat bubbles. It breaks a text into lines
// of about `width` 16-bit units at separator characters, keeping rich-text
// tags whole and not counting their characters.

#include <string>
#include <string_view>
#include <vector>

class StringUtility {
public:
    // The default separators (38, the exclamation mark twice).
    static const std::vector<char16_t> _WordBreakChars;

    // Pieces between separators are rejoined with single spaces; a piece
    // that would pass `width` starts a new line. None or an empty list uses
    // _WordBreakChars.
    static std::u16string WordWrap(std::u16string_view text, int width,
                                   const std::vector<char16_t>* wordBreakChars = nullptr);

    // A wrapped text whose last line is one short piece (an emoji, a word of
    // three characters or fewer) gets it pulled back onto the line before
    // when that line stays within width + slack visible units; otherwise the
    // text comes back as it was.
    static std::u16string KeepShortLastPiece(std::u16string_view text, int width, int slack);
};
