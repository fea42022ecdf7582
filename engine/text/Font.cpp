/*
 * Picks the face for a glyph: SetFace keeps the faces as given in _faces, Resolve fills the gaps
 * into _resolved, and Choose reads that table, so it needs no null check on the text face.
 */
#include "engine/text/Font.h"

#include <cassert>

namespace Engine {

FontSet::FontSet(const IFont& regular, const IFont* fallback) : _fallback(fallback) {
    _faces[0] = &regular;
    Resolve();
}

void FontSet::SetFace(FontStyle style, const IFont* face) {
    // The regular face is the last resort of every style; it cannot go.
    assert(style != FontStyle::Regular || face != nullptr);
    // Where asserts are compiled out, the call is ignored and the old regular face stays.
    if (style == FontStyle::Regular && face == nullptr) return;
    _faces[Index(style)] = face;
    Resolve();
}

// Has to run after each change to _faces, or Choose and Face would go on using the old pointers.
void FontSet::Resolve() {
    const IFont* regular = _faces[0];
    const IFont* bold = _faces[1] ? _faces[1] : regular;
    const IFont* italic = _faces[2] ? _faces[2] : regular;
    const IFont* boldItalic = _faces[3];
    if (!boldItalic) boldItalic = _faces[1] ? _faces[1] : (_faces[2] ? _faces[2] : regular);
    _resolved = {regular, bold, italic, boldItalic};
}

FontChoice FontSet::Choose(char32_t codePoint, FontStyle style, bool preferFallback) const {
    const IFont* text = _resolved[Index(style)];
    if (preferFallback && _fallback && _fallback->HasGlyph(codePoint))
        return {_fallback, GlyphSource::Fallback};
    if (text->HasGlyph(codePoint)) return {text, GlyphSource::Text};
    if (_fallback && _fallback->HasGlyph(codePoint)) return {_fallback, GlyphSource::Fallback};
    return {text, GlyphSource::Text};
}

}  // namespace Engine
