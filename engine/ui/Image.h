#pragma once
// Image: shows a sprite tinted by its colour, or a plain colour rectangle when
// it has none. Sliced images stretch the middle of the sprite and keep its
// borders (chat bubbles, rounded tiles).

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/LayoutInterfaces.h"
#include "engine/ui/Graphic.h"

namespace Engine {

struct Sprite;

enum class ImageType : std::uint8_t { Simple, Sliced };

// Widths of a sliced sprite's edges, in sprite pixels.
struct ImageBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    friend bool operator==(const ImageBorder&, const ImageBorder&) = default;
};

// One textured rectangle to draw: rect in the node's local space, uv as
// fractions of the sprite (0..1, origin bottom-left).
struct ImageQuad {
    Rect rect;
    Rect uv;
};

class Image final : public Graphic, public ILayoutElement {
public:
    Image() : Graphic(DrawKind::Image) {}
    // None draws a plain rectangle of the colour.
    const Sprite* GetSprite() const { return _sprite; }
    void SetSprite(const Sprite* sprite);

    ImageType Type() const { return _type; }
    void SetType(ImageType type);
    ImageBorder SlicedBorder() const { return _border; }
    void SetSlicedBorder(float left, float bottom, float right, float top);
    // Sprite pixels per node unit: 2 draws the borders half as wide.
    float PixelsPerUnitMultiplier() const { return _pixelsPerUnit; }
    void SetPixelsPerUnitMultiplier(float multiplier);
    // Simple images only: fit the sprite inside the rect without stretching,
    // placed by the pivot.
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve);

    // The sprite's size in node units (zero with no sprite, or before a
    // backend has loaded it).
    Vec2 SpriteSize() const;
    // Sizes the node to the sprite (does nothing while the size is unknown).
    void SetNativeSize();

    // What the renderer draws: one quad, or up to nine for a sliced sprite
    // (empty pieces left out). Borders that do not fit the rect shrink in
    // proportion. A sprite of unknown size draws as Simple.
    std::vector<ImageQuad> Quads() const;

    // Layout: the sprite's size; for a sliced sprite only its borders, so
    // the node can shrink to anything that still shows them.
    float PreferredWidth() const override;
    float PreferredHeight() const override;

private:
    std::array<float, 6> LayoutFootprint() const;

    Rect DrawnRect() const;
    void SlicedQuads(const Rect& rect, std::vector<ImageQuad>& out) const;

    const Sprite* _sprite = nullptr;
    ImageType _type = ImageType::Simple;
    ImageBorder _border;
    float _pixelsPerUnit = 1;
    bool _preserveAspect = false;
};

}  // namespace Engine
