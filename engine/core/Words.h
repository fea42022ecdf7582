#pragma once
// Splitting text at ASCII white space, as `stream >> word` would, without
// pulling the streams (and their locales) into the page.

#include <string_view>
#include <vector>

namespace Engine {

inline bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The runs of non-space characters of text, in order; views into text.
inline std::vector<std::string_view> SplitWords(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsAsciiSpace(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !IsAsciiSpace(text[i])) ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

}  // namespace Engine
