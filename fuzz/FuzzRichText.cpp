// Rich-text markup, taken as raw 16-bit units (lone surrogates included).
// Properties: one style per visible unit; the visible text is the source
// with tags taken out (a subsequence of it, and all of it when there is no
// '<'); links lie inside the text, in order, and point back at their
// characters; parsing into a used object gives the same result as a fresh
// parse.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/text/RichText.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string source(size / 2, u'\0');
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));

    const Engine::RichText rich = Engine::RichText::Parse(source);
    Fuzz::Check(rich.styles.size() == rich.text.size(), "styles and text differ in length");
    std::size_t at = 0;
    for (char16_t c : rich.text) {
        while (at < source.size() && source[at] != c) ++at;
        Fuzz::Check(at < source.size(), "a visible character is not from the source");
        ++at;
    }
    if (source.find(u'<') == std::u16string::npos)
        Fuzz::Check(rich.text == source, "plain text changed");

    int previousEnd = 0;
    for (std::size_t i = 0; i < rich.links.size(); ++i) {
        const Engine::TextLink& link = rich.links[i];
        Fuzz::Check(
            link.firstCharacter >= previousEnd && link.characterCount >= 0 &&
                link.firstCharacter + link.characterCount <= static_cast<int>(rich.text.size()),
            "a link outside the text or out of order");
        for (int k = 0; k < link.characterCount; ++k)
            Fuzz::Check(rich.styles[static_cast<std::size_t>(link.firstCharacter + k)].link ==
                            static_cast<int>(i),
                        "a link's character does not point back at it");
        previousEnd = link.firstCharacter + link.characterCount;
    }

    Engine::RichText reused = Engine::RichText::Parse(u"<b>old <link=\"1\">~</link></b>");
    reused.Assign(source);
    Fuzz::Check(reused.text == rich.text && reused.styles == rich.styles &&
                    reused.links.size() == rich.links.size(),
                "a reused parse differs from a fresh one");

    const Engine::RichText plain = Engine::RichText::Plain(source);
    Fuzz::Check(plain.text == source && plain.links.empty(), "plain text is not the source");
    return 0;
}
