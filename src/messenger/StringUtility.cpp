/*
 * Wraps text for chat bubbles in two passes with no shared state. WordWrap cuts the text into
 * lines, cuts each line into pieces at the separators and joins the pieces with spaces or breaks,
 * so the separators themselves do not survive a wrap. KeepShortLastPiece works on text already
 * wrapped and may undo its last break. It counts on the space WordWrap leaves before a break put
 * between two pieces. The split helpers return views into the text they are given, which must
 * outlive them.
 */
#include "src/messenger/StringUtility.h"

#include <algorithm>

const std::vector<char16_t> StringUtility::_WordBreakChars = {
    u' ', u'_', u'\t', u'.', u'+', u'-', u'(', u')',  u'[',  u']',  u'"',  u'{',  u'}',
    u'!', u'<', u'>',  u'~', u'`', u'*', u'$', u'#',  u'@',  u'!',  u'\\', u'/',  u':',
    u';', u',', u'?',  u'^', u'%', u'&', u'|', u'\n', u'\r', u'\v', u'\f', u'\0',
};

namespace {

// Lines end at LF, CR or CR LF; a break at the very end starts no line.
std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
    // Blank lines in the middle are kept as empty views: "a\n\nb" gives "a", "" and "b".
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c != u'\n' && c != u'\r') continue;
        lines.push_back(text.substr(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Every separator ends a piece, so n separators give n + 1 pieces.
std::vector<std::u16string_view> SplitPieces(std::u16string_view line,
                                             const std::vector<char16_t>& separators) {
    std::vector<std::u16string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (std::find(separators.begin(), separators.end(), line[i]) == separators.end()) continue;
        pieces.push_back(line.substr(start, i - start));
        start = i + 1;
    }
    // Runs for an empty line too, so the result always holds at least one piece.
    pieces.push_back(line.substr(start));
    return pieces;
}

bool IsTag(std::u16string_view piece) {
    return !piece.empty() && piece.front() == u'<' && piece.back() == u'>';
}

// Units shown: every "<...>" run left out.
int VisibleUnits(std::u16string_view text) {
    int n = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'<') {
            // A '<' with no '>' after it counts as an ordinary unit, while "<b>hi</b>" counts 2.
            const std::size_t close = text.find(u'>', i + 1);
            if (close != std::u16string_view::npos) {
                i = close;
                continue;
            }
        }
        ++n;
    }
    return n;
}

}  // namespace

std::u16string StringUtility::WordWrap(std::u16string_view text, int width,
                                       const std::vector<char16_t>* wordBreakChars) {
    // The whole text is measured here, tags and breaks included; text that fits comes back with
    // its separators untouched.
    if (width == 0 || text.empty() || static_cast<long long>(text.size()) <= width)
        return std::u16string(text);
    const std::vector<char16_t>& separators =
        wordBreakChars && !wordBreakChars->empty() ? *wordBreakChars : _WordBreakChars;
    std::u16string out;
    out.reserve(text.size() + text.size() / 4);
    const std::vector<std::u16string_view> lines = SplitLines(text);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        if (l > 0) out += u'\n';
        const std::vector<std::u16string_view> pieces = SplitPieces(lines[l], separators);
        long long counter = 0;
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            const std::u16string_view piece = pieces[k];
            if (IsTag(piece)) {
                // Tags never break a line and their characters do not count.
                out += u' ';
                out += piece;
                counter += 1;
                continue;
            }
            if (k != 0) {
                out += u' ';
                counter += 1;
            }
            const auto length = static_cast<long long>(piece.size());
            // The joining space is already written and counted, so it stays at the end of the old
            // line. With width 10, "hello big world" reaches 9 after "big" and 10 with the space;
            // 5 more would pass 10, giving "hello big \nworld". A piece longer than width is not
            // cut.
            if (counter + length > width) {
                out += u'\n';
                counter = 0;
            }
            out += piece;
            counter += length;
        }
    }
    return out;
}

std::u16string StringUtility::KeepShortLastPiece(std::u16string_view text, int width, int slack) {
    std::u16string out(text);
    const std::size_t lastBreak = out.rfind(u'\n');
    // A break at index 0 has no line before it, and lastBreak - 1 below would wrap around.
    if (lastBreak == std::u16string::npos || lastBreak == 0) return out;
    std::u16string_view last = std::u16string_view(out).substr(lastBreak + 1);
    while (!last.empty() && last.back() == u' ') last.remove_suffix(1);
    if (last.empty() || last.find(u' ') != std::u16string_view::npos) return out;
    const int lastLength = VisibleUnits(last);
    if (lastLength > 3) return out;
    const std::size_t previousStart = out.rfind(u'\n', lastBreak - 1);
    const std::size_t from = previousStart == std::u16string::npos ? 0 : previousStart + 1;
    std::u16string_view previous = std::u16string_view(out).substr(from, lastBreak - from);
    // The space ending the previous line counts here. With width 10 and slack 2, "hello big \nok"
    // gives 10 + 2, which just fits, and becomes "hello big ok".
    if (previous.empty() || VisibleUnits(previous) + lastLength > width + slack) return out;
    // Wrapped lines end with their space, so the break simply goes.
    if (previous.back() == u' ')
        out.erase(lastBreak, 1);
    else
        out[lastBreak] = u' ';
    return out;
}
