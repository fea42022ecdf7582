#pragma once
// Text: the rich-text label. It parses its markup, lays the characters out in
// its rect with real font metrics, and reports what it shows: the visible
// text, the links, each character's corners and its preferred size.
//
// The layout is made lazily, when something asks for it, and kept until the
// text, a style setting, the fonts or the rect's width change. A rect that
// only moves or changes height shifts the cached layout instead.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/LayoutInterfaces.h"
#include "engine/scene/TextAnchor.h"
#include "engine/text/Font.h"
#include "engine/text/RichText.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace Engine {

// Where a label puts its text in its rect.
using TextAlignment = TextAnchor;
enum class TextOverflow : std::uint8_t {
    Overflow,  // everything is drawn, inside the rect or not
    Truncate,  // only glyphs whose box lies wholly inside the rect are drawn
};

// A character's box in the label's local space.
struct CharacterBox {
    Vec2 bottomLeft;
    Vec2 topRight;
    Vec2 Center() const { return (bottomLeft + topRight) * 0.5f; }
};

// One glyph for the renderer (spaces and line breaks have none).
struct TextGlyph {
    char32_t codePoint = 0;  // the glyph's first code point
    int firstUnit = 0;       // where it starts in VisibleText()
    int unitCount = 0;       // an emoji sequence spans several units
    const IFont* font = nullptr;
    GlyphSource source = GlyphSource::Text;
    FontStyle style = FontStyle::Regular;
    Color color;      // before CanvasGroup alpha and tint
    Vec2 bottomLeft;  // its box, local space
    Vec2 topRight;
    float baseline = 0;
};

class Text final : public Graphic, public ILayoutElement {
public:
    Text() : Graphic(DrawKind::Text) {}
    // Used by every label without fonts of its own: set by the backend, or by
    // tests (with a FixedMetricsFont). Not owned; nullptr lays text out empty.
    static void SetDefaultFonts(const FontSet* fonts);
    static const FontSet* DefaultFonts();
    // Bumped whenever the default fonts change (labels may lay out anew).
    static std::uint64_t DefaultFontsGeneration();
    // Lays `source` out once with the default fonts and drops the result:
    // the fonts learn its glyphs' advances and kerning pairs, so the frame
    // that first shows it in a label asks the font files nothing.
    static void PrepareFonts(std::u16string_view source);
    // This label's fonts; nullptr goes back to the default.
    const FontSet* Fonts() const;
    void SetFonts(const FontSet* fonts);

    // The source text, markup included.
    const std::u16string& GetText() const { return _source; }
    void SetText(std::u16string_view text);
    void SetText(std::string_view utf8);
    std::string TextUtf8() const;

    float FontSize() const { return _fontSize; }
    void SetFontSize(float size);
    // Apply to every character, on top of <b> and <i>.
    bool Bold() const { return _bold; }
    void SetBold(bool bold);
    bool Italic() const { return _italic; }
    void SetItalic(bool italic);
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment);
    bool Wrapping() const { return _wrapping; }
    void SetWrapping(bool wrapping);
    TextOverflow Overflow() const { return _overflow; }
    void SetOverflow(TextOverflow overflow);
    // Times the font's line height.
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    // Extra room between neighbouring glyphs, in canvas units; with spaced
    // characters given, only between two neighbours that are both among them.
    float CharacterSpacing() const { return _characterSpacing; }
    void SetCharacterSpacing(float spacing, std::u16string_view spacedCharacters = {});
    // Off: tags are shown as typed.
    bool RichTextEnabled() const { return _richText; }
    void SetRichTextEnabled(bool enabled);

    // What the label shows, markup removed. Indexes below are 16-bit units
    // of this text.
    const std::u16string& VisibleText() const;
    std::string VisibleTextUtf8() const;
    int CharacterCount() const;
    int LinkCount() const;
    // Out of range: empty id, -1 first character, 0 count.
    const std::u16string& LinkId(int link) const;
    std::string LinkIdUtf8(int link) const;
    int LinkFirstCharacter(int link) const;
    int LinkCharacterCount(int link) const;

    // Wrapped text never ends a paragraph on one short word (three glyphs
    // or fewer, an emoji) alone when the word before it can join it.
    bool KeepShortLastWord() const { return _keepShortLastWord; }
    void SetKeepShortLastWord(bool on);
    // Each glyph inside a link takes at least a square of the line's height,
    // room for the picture laid over it.
    bool LinksAsPictures() const { return _linksAsPictures; }
    void SetLinksAsPictures(bool on);
    // Links whose characters keep their room but are not drawn: a picture is
    // laid over them. Kept when the text changes (indexes count links).
    const std::vector<int>& HiddenLinks() const { return _hiddenLinks; }
    void SetHiddenLinks(std::vector<int> links);

    // Zero box for an index out of range (an empty link at the very end).
    CharacterBox CharacterCorners(int index) const;
    int LineCount() const;
    // The first unit of the glyph under a local point, or -1; the link index
    // there, or -1.
    int FindCharacterAt(Vec2 localPoint) const;
    int FindLinkAt(Vec2 localPoint) const;
    // The glyphs to draw, in text order.
    const std::vector<TextGlyph>& Glyphs() const;
    // The box around every glyph box of Glyphs(), local space (drawn pixels
    // may reach a little past it); empty when there are none.
    Rect GlyphBounds() const {
        Glyphs();
        return _glyphBounds;
    }

    // Width with no wrapping; height of the text block at the rect's width.
    Vec2 PreferredSize() const;
    float PreferredWidth() const override { return PreferredSize().x; }
    float PreferredHeight() const override { return PreferredSize().y; }

    // Lays the text out now, whether or not anything changed.
    void ForceMeshUpdate();
    // How many times this label has been laid out (tests check the cache).
    int LayoutBuildCount() const { return _buildCount; }

protected:
    void OnEnable() override { SetLayoutDirty(); }
    void OnDisable() override { SetLayoutDirty(); }

private:
    void TextChanged();
    void StyleChanged();
    const RichText& Parsed() const;
    const TextLayout& Layout() const;
    void Build(const Rect& rect) const;
    Rect CurrentRect() const;

    std::u16string _source;
    const FontSet* _fonts = nullptr;
    float _fontSize = 36;
    float _lineSpacing = 1;
    float _characterSpacing = 0;
    std::vector<int> _hiddenLinks;
    bool _linksAsPictures = false;
    bool _keepShortLastWord = false;
    std::u16string _spacedCharacters;
    TextAlignment _alignment = TextAlignment::UpperLeft;
    TextOverflow _overflow = TextOverflow::Overflow;
    bool _bold = false;
    bool _italic = false;
    bool _wrapping = true;
    bool _richText = true;

    // Caches, filled on demand.
    mutable RichText _rich;
    mutable TextLayout _layout;
    mutable std::vector<TextGlyph> _glyphs;
    mutable Rect _builtRect;
    mutable Rect _glyphRect;
    mutable Rect _glyphBounds;
    mutable Vec2 _offset;  // from the rect the layout was built in to the current one
    mutable const FontSet* _builtFonts = nullptr;
    mutable std::uint64_t _builtFontsGeneration = 0;
    mutable std::uint64_t _glyphVersion = 0;
    mutable int _glyphBuild = -1;
    mutable int _buildCount = 0;
    mutable bool _parseDirty = true;
    mutable bool _layoutDirty = true;
};

}  // namespace Engine
