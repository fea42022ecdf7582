#pragma once
// TextDrawer: draws a Text's laid-out glyphs: letters from the glyph atlas
// (straight into the blitter's surface when rastered at the size shown),
// emoji as colour pictures, culled label by label and glyph by glyph.

#include <string>

#include "engine/core/Math.h"

namespace Engine {

class FontLibrary;
class GlyphAtlas;
struct RenderPass;
class SoftwareBlitter;
class SpriteTextures;
class Text;

class TextDrawer {
public:
    TextDrawer(RenderPass& pass, SoftwareBlitter& blitter, FontLibrary& fonts, GlyphAtlas& atlas,
               SpriteTextures& sprites)
        : _pass(pass), _blitter(blitter), _fonts(fonts), _atlas(atlas), _sprites(sprites) {}

    void DrawText(const Text& text, float groupAlpha);

    // Where a label's pixels can land, in its local space: drawn pixels stay
    // well within a font size of the glyph boxes (bitmap overhang, an
    // emoji's own ascent).
    static Rect Reach(const Text& text);

private:
    RenderPass& _pass;
    SoftwareBlitter& _blitter;
    FontLibrary& _fonts;
    GlyphAtlas& _atlas;
    SpriteTextures& _sprites;
    std::string _utf8;  // scratch, reused every frame
};

}  // namespace Engine
