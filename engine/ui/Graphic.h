#pragma once
// Graphic: base of everything drawn on a canvas (images, text, lines,
// particles). It has a colour, can be a raycast target, and reports a
// change so the renderer and layout know to redo their work.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

class Canvas;

class Graphic : public Component {
public:
    Color GetColor() const { return _color; }
    virtual void SetColor(Color color);
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    // Whether a screen point (pixels, y up) hits this graphic; the default
    // is the node's world rect.
    virtual bool Raycast(Vec2 screenPoint) const;

    // A multiplier kept apart from the colour, so a button's pressed tint and
    // a colour tween on the same graphic never overwrite each other.
    Color Tint() const { return _tint; }
    void SetTint(Color tint);

    // Colour times tint times the alpha of every CanvasGroup above (the drawn
    // colour).
    Color EffectiveColor() const;

    // Bumped whenever something visible changes (colour, sprite, text...).
    std::uint64_t Version() const { return _version; }

    Graphic() = default;

protected:
    explicit Graphic(DrawKind kind) : Component(kind) {}
    void SetVisualDirty();
    // The preferred size may have changed: redo the layout that holds us.
    void SetLayoutDirty();

private:
    Color _color = Color::White();
    Color _tint = Color::White();
    bool _raycastTarget = true;
    std::uint64_t _version = 1;
};

}  // namespace Engine
