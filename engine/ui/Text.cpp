/*
 * Turns a label's source string into positioned glyphs in three cached stages: parse, layout and
 * glyph list. The setters only mark stages stale; the const getters do the work on demand, with
 * Glyphs() calling Layout() and Layout() calling Parsed(). Layout() also refreshes _offset, the
 * shift from the rect the layout was built in to the current one, so it has to run before _offset
 * is read. The default fonts are one state shared by the labels, and its generation tells a label
 * that its cached layout is stale.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Utf16.h"
#include "engine/scene/LayoutSystem.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {

// Glyph positions are sums of floats, so a box that ends right on the rect's edge can come out a
// hair past it. This slack, in local units, still counts it as inside.
constexpr float kInsideTolerance = 1e-3f;

struct DefaultFontState {
    const FontSet* fonts = nullptr;
    // Bumped on every change, so a label notices a new set even when it
    // happens to sit at the address of the old one.
    std::uint64_t generation = 1;
    // Shared by all labels, so the missing fonts are logged once and not for each label.
    bool warned = false;
};

DefaultFontState& Defaults() {
    static DefaultFontState state;
    return state;
}

// The anchor is read as row * 3 + column. Value 5 gives column 5 % 3 = 2, Right, and in VerticalOf
// row 5 / 3 = 1, Middle. Reordering the enum would break both functions.
HorizontalAlignment HorizontalOf(TextAlignment a) {
    switch (static_cast<int>(a) % 3) {
        case 1:
            return HorizontalAlignment::Center;
        case 2:
            return HorizontalAlignment::Right;
        default:
            return HorizontalAlignment::Left;
    }
}

VerticalAlignment VerticalOf(TextAlignment a) {
    switch (static_cast<int>(a) / 3) {
        case 1:
            return VerticalAlignment::Middle;
        case 2:
            return VerticalAlignment::Bottom;
        default:
            return VerticalAlignment::Top;
    }
}

bool Inside(const Rect& r, Vec2 min, Vec2 max) {
    return min.x >= r.x - kInsideTolerance && min.y >= r.y - kInsideTolerance &&
           max.x <= r.x + r.width + kInsideTolerance && max.y <= r.y + r.height + kInsideTolerance;
}

}  // namespace

void Text::SetDefaultFonts(const FontSet* fonts) {
    // There is no early return for an unchanged pointer: setting the same address again still
    // bumps the generation, and labels on the default fonts lay out anew.
    DefaultFontState& d = Defaults();
    d.fonts = fonts;
    ++d.generation;
    // Every label's sizes may change; layouts must go into them again.
    LayoutSystem::InvalidateAll();
}

const FontSet* Text::DefaultFonts() {
    return Defaults().fonts;
}

void Text::PrepareFonts(std::u16string_view source) {
    const FontSet* fonts = Defaults().fonts;
    if (!fonts || source.empty()) return;
    // Unwrapped: a wrap only puts line breaks between neighbours.
    TextLayoutSettings settings;
    settings.wrap = false;
    TextLayout layout;
    layout.Build(RichText::Parse(source), *fonts, settings);
}

const FontSet* Text::Fonts() const {
    return _fonts ? _fonts : Defaults().fonts;
}

void Text::SetFonts(const FontSet* fonts) {
    if (fonts == _fonts) return;
    _fonts = fonts;
    StyleChanged();
}

void Text::SetText(std::u16string_view text) {
    if (text == _source) return;
    _source.assign(text);
    TextChanged();
}

void Text::SetText(std::string_view utf8) {
    // The converted string is a temporary that lives until the call returns, long enough because
    // the other overload copies it into _source.
    SetText(std::u16string_view(Utf8ToUtf16(utf8)));
}

std::string Text::TextUtf8() const {
    return Utf16ToUtf8(_source);
}

void Text::SetFontSize(float size) {
    if (size == _fontSize) return;
    _fontSize = size;
    StyleChanged();
}

void Text::SetBold(bool bold) {
    if (bold == _bold) return;
    _bold = bold;
    // Parsed() merges the flag into the parsed styles, where it can no longer be told from a <b>
    // tag. Turning it off therefore takes a new parse, not just a new layout.
    TextChanged();
}

void Text::SetItalic(bool italic) {
    if (italic == _italic) return;
    _italic = italic;
    TextChanged();
}

void Text::SetAlignment(TextAlignment alignment) {
    if (alignment == _alignment) return;
    _alignment = alignment;
    StyleChanged();
}

void Text::SetWrapping(bool wrapping) {
    if (wrapping == _wrapping) return;
    _wrapping = wrapping;
    StyleChanged();
}

void Text::SetOverflow(TextOverflow overflow) {
    if (overflow == _overflow) return;
    _overflow = overflow;
    SetVisualDirty();  // only what is drawn changes
}

void Text::SetLineSpacing(float spacing) {
    if (spacing == _lineSpacing) return;
    _lineSpacing = spacing;
    StyleChanged();
}

void Text::SetCharacterSpacing(float spacing, std::u16string_view spacedCharacters) {
    if (spacing == _characterSpacing && spacedCharacters == _spacedCharacters) return;
    _characterSpacing = spacing;
    _spacedCharacters = spacedCharacters;
    StyleChanged();
}

void Text::SetRichTextEnabled(bool enabled) {
    if (enabled == _richText) return;
    _richText = enabled;
    TextChanged();
}

void Text::SetKeepShortLastWord(bool on) {
    if (on == _keepShortLastWord) return;
    _keepShortLastWord = on;
    StyleChanged();
}

void Text::SetLinksAsPictures(bool on) {
    if (on == _linksAsPictures) return;
    _linksAsPictures = on;
    StyleChanged();
}

void Text::SetHiddenLinks(std::vector<int> links) {
    if (links == _hiddenLinks) return;
    _hiddenLinks = std::move(links);
    StyleChanged();
}

void Text::TextChanged() {
    // Stale markup implies a stale layout, hence the call below; a style change alone keeps the
    // parse.
    _parseDirty = true;
    StyleChanged();
}

void Text::StyleChanged() {
    _layoutDirty = true;
    SetLayoutDirty();
}

const RichText& Text::Parsed() const {
    if (_parseDirty) {
        _rich.Assign(_source, _richText);
        if (_bold || _italic) {
            for (CharacterStyle& s : _rich.styles) {
                // The label's flag is added to the tag's and never clears it: <b> stays bold in a
                // label that isn't.
                s.bold = s.bold || _bold;
                s.italic = s.italic || _italic;
            }
        }
        _parseDirty = false;
        // Getters such as VisibleText() parse without laying out, so the flag has to stay set
        // until Layout() comes to it.
        _layoutDirty = true;
    }
    return _rich;
}

Rect Text::CurrentRect() const {
    const RectTransform* rt = GetRectTransform();
    return rt ? rt->GetRect() : Rect();
}

const TextLayout& Text::Layout() const {
    Parsed();
    const Rect rect = CurrentRect();
    const DefaultFontState& d = Defaults();
    // The generation counts only for labels on the default fonts; one with its own set isn't
    // rebuilt when the default changes.
    const bool fontsChanged =
        Fonts() != _builtFonts || (!_fonts && d.generation != _builtFontsGeneration);
    if (_layoutDirty || fontsChanged || rect.width != _builtRect.width) Build(rect);

    // Lines depend on the width only; the rest of the rect moves them as a
    // whole, by the vertical alignment's reference edge.
    float dy = 0;
    // y grows upwards, so y + height is the top edge. If a rect at y 0 grows from height 100 to
    // 120, Top shifts the text by 20, Middle by 10 and Bottom by 0.
    switch (VerticalOf(_alignment)) {
        case VerticalAlignment::Top:
            dy = (rect.y + rect.height) - (_builtRect.y + _builtRect.height);
            break;
        case VerticalAlignment::Middle:
            dy = (rect.y + rect.height * 0.5f) - (_builtRect.y + _builtRect.height * 0.5f);
            break;
        case VerticalAlignment::Bottom:
            dy = rect.y - _builtRect.y;
            break;
    }
    // The widths are equal by now, so the left edge, centre and right edge have all moved by the
    // same x, whatever the horizontal alignment. The returned layout is still in the built rect's
    // coordinates; callers add _offset to its positions.
    _offset = {rect.x - _builtRect.x, dy};
    return _layout;
}

void Text::Build(const Rect& rect) const {
    // Glyphs() compares this count with the one it last saw, so each build also outdates the glyph
    // list.
    ++_buildCount;
    // What the layout was built from is noted before the early return below. An empty layout made
    // without fonts is thus cached as well, and isn't rebuilt on every query.
    _builtRect = rect;
    _builtFonts = Fonts();
    _builtFontsGeneration = Defaults().generation;
    _layoutDirty = false;
    if (!_builtFonts) {
        _layout = TextLayout();
        DefaultFontState& d = Defaults();
        // A label with no visible text would be empty anyway, so it doesn't use up the single
        // warning.
        if (!d.warned && !_rich.text.empty()) {
            d.warned = true;
            Log::Warning("Text: no fonts are set, so labels lay out empty");
        }
        return;
    }
    TextLayoutSettings settings;
    settings.rect = rect;
    settings.fontSize = _fontSize;
    settings.lineSpacing = _lineSpacing;
    settings.characterSpacing = _characterSpacing;
    settings.spacedCharacters = _spacedCharacters;
    settings.linksAsPictures = _linksAsPictures;
    settings.keepShortLastWord = _keepShortLastWord;
    settings.wrap = _wrapping;
    settings.horizontal = HorizontalOf(_alignment);
    settings.vertical = VerticalOf(_alignment);
    _layout.Build(_rich, *_builtFonts, settings);
}

void Text::ForceMeshUpdate() {
    // Build() lays out _rich as it stands, so pending markup has to be parsed first.
    Parsed();
    Build(CurrentRect());
    // Nothing is stale after the build; this call only brings _offset back to zero for the new
    // rect.
    Layout();
}

std::uint64_t Text::DefaultFontsGeneration() {
    return Defaults().generation;
}

const std::u16string& Text::VisibleText() const {
    return Parsed().text;
}

std::string Text::VisibleTextUtf8() const {
    return Utf16ToUtf8(VisibleText());
}

int Text::CharacterCount() const {
    return static_cast<int>(Parsed().text.size());
}

int Text::LinkCount() const {
    return static_cast<int>(Parsed().links.size());
}

const std::u16string& Text::LinkId(int link) const {
    // Gives the out-of-range case something to refer to after the return.
    static const std::u16string none;
    const auto& links = Parsed().links;
    if (link < 0 || link >= static_cast<int>(links.size())) return none;
    return links[static_cast<std::size_t>(link)].id;
}

std::string Text::LinkIdUtf8(int link) const {
    return Utf16ToUtf8(LinkId(link));
}

int Text::LinkFirstCharacter(int link) const {
    const auto& links = Parsed().links;
    if (link < 0 || link >= static_cast<int>(links.size())) return -1;
    return links[static_cast<std::size_t>(link)].firstCharacter;
}

int Text::LinkCharacterCount(int link) const {
    const auto& links = Parsed().links;
    if (link < 0 || link >= static_cast<int>(links.size())) return 0;
    return links[static_cast<std::size_t>(link)].characterCount;
}

CharacterBox Text::CharacterCorners(int index) const {
    const auto& chars = Layout().Characters();
    if (index < 0 || index >= static_cast<int>(chars.size())) return {};
    const LaidOutCharacter& c = chars[static_cast<std::size_t>(index)];
    return {c.bottomLeft + _offset, c.topRight + _offset};
}

int Text::LineCount() const {
    return Layout().LineCount();
}

int Text::FindCharacterAt(Vec2 localPoint) const {
    const TextLayout& layout = Layout();
    // The point is moved back into the built rect's coordinates, the reverse of what
    // CharacterCorners() does. Layout() is called above so that _offset is current here.
    return layout.FindCharacterAt(localPoint - _offset);
}

int Text::FindLinkAt(Vec2 localPoint) const {
    const TextLayout& layout = Layout();
    return layout.FindLinkAt(localPoint - _offset);
}

Vec2 Text::PreferredSize() const {
    return Layout().PreferredSize();
}

const std::vector<TextGlyph>& Text::Glyphs() const {
    const TextLayout& layout = Layout();
    const Rect rect = CurrentRect();
    // The rect is compared whole, unlike in Layout(): a move or a new height changes the positions
    // and what Truncate lets through without a new build.
    if (_glyphBuild == _buildCount && _glyphVersion == Version() && _glyphRect == rect)
        return _glyphs;
    _glyphBuild = _buildCount;
    _glyphVersion = Version();
    _glyphRect = rect;
    _glyphs.clear();

    const Color base = GetColor();
    // Layout() has already parsed, so _rich is current and can be read directly. Its styles and
    // the laid-out characters are both indexed by 16-bit unit of this text.
    const std::u16string& text = _rich.text;
    const auto& chars = layout.Characters();
    const auto& lines = layout.Lines();
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const LaidOutCharacter& c = chars[i];
        // Only the unit that starts a glyph has a length; the others of a sequence are passed
        // over.
        if (c.glyphLength == 0 || c.isWhitespace) continue;
        // Hidden links are dropped here and not in the layout, so their characters keep their
        // room.
        if (c.link >= 0 &&
            std::find(_hiddenLinks.begin(), _hiddenLinks.end(), c.link) != _hiddenLinks.end())
            continue;
        TextGlyph g;
        g.bottomLeft = c.bottomLeft + _offset;
        g.topRight = c.topRight + _offset;
        // A glyph is kept or dropped whole. With the right edge at 100, a box ending at 100.0005
        // stays and one ending at 100.5 goes.
        if (_overflow == TextOverflow::Truncate && !Inside(rect, g.bottomLeft, g.topRight))
            continue;
        // Decoding works on a copy of the index, so i stays on the glyph's first unit.
        std::size_t end = i;
        g.codePoint = DecodeUtf16(text, end);
        g.firstUnit = static_cast<int>(i);
        g.unitCount = c.glyphLength;
        g.font = c.font;
        g.source = c.source;
        g.style = c.style;
        // A <color> tag sets the hue; the label's alpha still fades it.
        const auto& tagged = _rich.styles[i].color;
        g.color = tagged ? Color(tagged->r, tagged->g, tagged->b, tagged->a * base.a) : base;
        g.baseline = lines[static_cast<std::size_t>(c.line)].baseline + _offset.y;
        _glyphs.push_back(g);
    }
    _glyphBounds = Rect();
    if (!_glyphs.empty()) {
        // Starting from the first glyph and not from zero keeps the origin out of the bounds when
        // the text lies away from it.
        Vec2 lo = _glyphs.front().bottomLeft, hi = _glyphs.front().topRight;
        for (const TextGlyph& g : _glyphs) {
            // Both corners go into both ends. Boxes (0, 0)-(10, 12) and (12, -2)-(20, 10) give lo
            // (0, -2) and hi (20, 12), a rect 20 wide and 14 high.
            lo = {std::min({lo.x, g.bottomLeft.x, g.topRight.x}),
                  std::min({lo.y, g.bottomLeft.y, g.topRight.y})};
            hi = {std::max({hi.x, g.bottomLeft.x, g.topRight.x}),
                  std::max({hi.y, g.bottomLeft.y, g.topRight.y})};
        }
        _glyphBounds = Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    }
    return _glyphs;
}

}  // namespace Engine
