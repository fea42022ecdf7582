// The chat bubbles' word wrap, on any text and width (the first two bytes).
// Properties: no character but the separators, spaces and line breaks is
// added, dropped or moved; the text grows by at most one break or space a
// piece; a text no longer than the width comes back as it was.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Utf16.h"
#include "fuzz/FuzzSupport.h"
#include "src/messenger/StringUtility.h"

namespace {

std::u16string WithoutSeparators(std::u16string_view text) {
    const auto& separators = StringUtility::_WordBreakChars;
    std::u16string kept;
    for (char16_t c : text) {
        if (std::find(separators.begin(), separators.end(), c) == separators.end()) kept += c;
    }
    return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const int width = static_cast<std::int8_t>(data[0]) * 4 + data[1] % 4;
    const std::u16string text =
        Engine::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data + 2), size - 2));
    const std::u16string wrapped = StringUtility::WordWrap(text, width);
    const std::string shown = Engine::Utf16ToUtf8(wrapped.substr(0, 200));
    Fuzz::Check(WithoutSeparators(wrapped) == WithoutSeparators(text), "the wrap changed the words",
                shown);
    Fuzz::Check(wrapped.size() <= 2 * text.size() + 1,
                "the wrap grew the text past a break a piece", shown);
    if (width == 0 || static_cast<long long>(text.size()) <= width) {
        Fuzz::Check(wrapped == text, "a text that fits came back changed", shown);
    }
    return 0;
}
