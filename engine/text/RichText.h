#pragma once
// Rich-text markup turned into what a label shows: the visible characters,
// each with its style, and the links among them.
//
// Tags (names and colour names are case-insensitive):
//   <b> </b>  <i> </i>       nest by counting
//   <color=V> </color>       V: #RGB #RGBA #RRGGBB #RRGGBBAA or a name (red,
//                            green, blue, black, white, grey/gray, yellow,
//                            orange, purple, clear), bare or in double quotes;
//                            </color> goes back to the colour before
//   <link=ID> <link="ID"> </link>
//                            links do not nest: a new link ends the open one,
//                            and a link left open runs to the end of the text
// Anything else that looks like a tag (an unknown name, a bad value, no '>',
// a space outside quotes) is shown as it is, starting with its '<'. A well-formed
// closing tag with nothing to close is dropped. '\n' stays in the visible text
// (layout breaks the line there); the two characters backslash and 'n' are
// not an escape.
//
// Indexes and counts are in 16-bit units of the visible text.

#include "engine/core/Math.h"
#include "engine/text/Font.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The style of one visible character.
struct CharacterStyle {
    std::optional<Color> color;  // none: the label's own colour
    int link = -1;               // index into RichText::links, -1 outside links
    bool bold = false;
    bool italic = false;

    FontStyle Face() const { return MakeFontStyle(bold, italic); }
    friend bool operator==(const CharacterStyle&, const CharacterStyle&) = default;
};

// A <link> span: its id as written and where its text sits.
struct TextLink {
    std::u16string id;
    int firstCharacter = 0;
    int characterCount = 0;  // may be 0: "<link=x></link>"
};

// The parsed form of a label's text: what shows and how.
// styles must stay as long as text (Parse, Plain and Assign see to it).
struct RichText {
    std::u16string text;                 // visible characters, markup removed
    std::vector<CharacterStyle> styles;  // one per unit of text
    std::vector<TextLink> links;         // in text order

    static RichText Parse(std::u16string_view source);
    // No markup: every character shows, all in the plain style.
    static RichText Plain(std::u16string_view source);
    // Parses into this object, reusing its buffers.
    void Assign(std::u16string_view source, bool richText = true);
};

}  // namespace Engine
