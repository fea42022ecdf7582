/*
 * Turns a sprite, its borders and its scale into textured quads and into preferred sizes for
 * layout. Setters compare before they store, then ask for either a layout pass or a plain redraw:
 * type, border and scale changes ask for layout, an aspect change for a redraw, and a sprite swap
 * measures first. Drawing goes from DrawnRect, which fits the rect, through Quads to SlicedQuads
 * when there are borders to keep.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>

#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutUtility.h"
#include "engine/scene/Transform.h"
#include "engine/storage/AssetStore.h"

namespace Engine {

namespace {

// Both sides must be positive, which also keeps the later divisions by the sprite's width and
// height away from zero.
bool HasSize(const Sprite* sprite) {
    return sprite && sprite->width > 0 && sprite->height > 0;
}

}  // namespace

// What the layout reads of the node the image sits on. Only a live image
// counts there; a disabled one is judged by its own sizes, since enabling it
// later asks for no layout.
std::array<float, 6> Image::LayoutFootprint() const {
    const GameObject* node = Owner();
    if (!node || !IsActiveAndEnabled()) return {PreferredWidth(), PreferredHeight(), 0, 0, 0, 0};
    const LayoutSizes w = LayoutUtility::GetSizes(*node, Axis::Horizontal);
    const LayoutSizes h = LayoutUtility::GetSizes(*node, Axis::Vertical);
    return {w.min, w.preferred, w.flexible, h.min, h.preferred, h.flexible};
}

void Image::SetSprite(const Sprite* sprite) {
    if (sprite == _sprite) return;
    const Sprite* old = _sprite;
    // Read before _sprite changes, since both getters measure the current sprite.
    const float width = PreferredWidth(), height = PreferredHeight();
    _sprite = sprite;
    // A sprite of the same size moves nothing (a read mark's swap, say), and
    // neither does one whose size another element of the node overrides (a
    // read mark of fixed size whose next picture is not loaded yet).
    bool moves = PreferredWidth() != width || PreferredHeight() != height;
    if (moves) {
        // LayoutFootprint measures whatever _sprite points to, so the old sprite is put back for a
        // moment to get the earlier sizes. The new one must be restored before anything is marked
        // dirty.
        const std::array<float, 6> now = LayoutFootprint();
        _sprite = old;
        const std::array<float, 6> was = LayoutFootprint();
        _sprite = sprite;
        moves = now != was;
    }
    if (moves)
        SetLayoutDirty();
    else
        SetVisualDirty();
}

void Image::SetType(ImageType type) {
    if (type == _type) return;
    _type = type;
    SetLayoutDirty();
}

void Image::SetSlicedBorder(float left, float bottom, float right, float top) {
    // Clamping comes before the comparison, so -3 over a stored 0 counts as no change.
    ImageBorder border{std::max(0.0f, left), std::max(0.0f, bottom), std::max(0.0f, right),
                       std::max(0.0f, top)};
    if (border == _border) return;
    _border = border;
    SetLayoutDirty();
}

void Image::SetPixelsPerUnitMultiplier(float multiplier) {
    // Zero or less would make the borders infinite.
    multiplier = std::max(multiplier, 0.01f);
    if (multiplier == _pixelsPerUnit) return;
    _pixelsPerUnit = multiplier;
    SetLayoutDirty();
}

void Image::SetPreserveAspect(bool preserve) {
    if (preserve == _preserveAspect) return;
    _preserveAspect = preserve;
    SetVisualDirty();
}

Vec2 Image::SpriteSize() const {
    if (!HasSize(_sprite)) return {};
    // A 128 by 64 sprite at a multiplier of 2 measures 64 by 32 node units.
    return Vec2(static_cast<float>(_sprite->width), static_cast<float>(_sprite->height)) /
           _pixelsPerUnit;
}

void Image::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    if (!rt || !HasSize(_sprite)) return;
    const Vec2 size = SpriteSize();
    // The anchors are brought together first, so that the size delta alone gives the node's size.
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta(size);
}

float Image::PreferredWidth() const {
    if (!HasSize(_sprite)) return 0;
    // Borders of 12 and 8 pixels at a multiplier of 2 ask for 10 units, however wide the sprite
    // is.
    if (_type == ImageType::Sliced) return (_border.left + _border.right) / _pixelsPerUnit;
    return SpriteSize().x;
}

float Image::PreferredHeight() const {
    if (!HasSize(_sprite)) return 0;
    if (_type == ImageType::Sliced) return (_border.bottom + _border.top) / _pixelsPerUnit;
    return SpriteSize().y;
}

Rect Image::DrawnRect() const {
    const RectTransform* rt = GetRectTransform();
    Rect r = rt ? rt->GetRect() : Rect();
    if (!_preserveAspect || _type != ImageType::Simple || !HasSize(_sprite) || r.width <= 0 ||
        r.height <= 0)
        return r;
    const float spriteAspect =
        static_cast<float>(_sprite->width) / static_cast<float>(_sprite->height);
    const Vec2 pivot = rt->Pivot();
    // The rect is wider than the sprite, so the height stays and the width shrinks. A square
    // sprite in a 200 by 100 rect gets w = 100, and a pivot of 0.5 moves x by 50.
    if (r.width / r.height > spriteAspect) {
        const float w = r.height * spriteAspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    } else {
        const float h = r.width / spriteAspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    }
    return r;
}

std::vector<ImageQuad> Image::Quads() const {
    std::vector<ImageQuad> quads;
    const Rect rect = DrawnRect();
    const bool sliced =
        _type == ImageType::Sliced && HasSize(_sprite) && !(_border == ImageBorder{});
    if (sliced)
        SlicedQuads(rect, quads);
    else
        quads.push_back({rect, Rect(0, 0, 1, 1)});
    return quads;
}

void Image::SlicedQuads(const Rect& rect, std::vector<ImageQuad>& out) const {
    const float sw = static_cast<float>(_sprite->width);
    const float sh = static_cast<float>(_sprite->height);
    // Borders past the sprite's own size make no sense; keep them inside.
    const float left = std::min(_border.left, sw);
    // The left border is served first: on a sprite 10 pixels wide, borders of 8 and 6 become 8 and
    // 2.
    const float right = std::min(_border.right, sw - left);
    const float bottom = std::min(_border.bottom, sh);
    const float top = std::min(_border.top, sh - bottom);

    float l = left / _pixelsPerUnit, r = right / _pixelsPerUnit;
    float b = bottom / _pixelsPerUnit, t = top / _pixelsPerUnit;
    // Borders of 30 and 10 in a rect 20 wide get k = 0.5 and become 15 and 5, which leaves no
    // middle column. The second test keeps the division away from zero.
    if (l + r > rect.width && l + r > 0) {
        const float k = std::max(rect.width, 0.0f) / (l + r);
        l *= k;
        r *= k;
    }
    if (b + t > rect.height && b + t > 0) {
        const float k = std::max(rect.height, 0.0f) / (b + t);
        b *= k;
        t *= k;
    }
    const float xs[4] = {rect.x, rect.x + l, rect.x + rect.width - r, rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + b, rect.y + rect.height - t, rect.y + rect.height};
    // The uv cuts use the borders in sprite pixels, before any shrinking to the rect, so a
    // squeezed border still shows its whole part of the sprite.
    const float us[4] = {0, left / sw, 1 - right / sw, 1};
    const float vs[4] = {0, bottom / sh, 1 - top / sh, 1};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect piece(xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]);
            if (piece.width <= 0 || piece.height <= 0) continue;
            out.push_back(
                {piece, Rect(us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row])});
        }
    }
}

}  // namespace Engine
