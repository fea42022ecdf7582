#pragma once
// Transform: where a node sits: local position and scale under its parent,
// world position, and the hierarchy operations. RectTransform adds the UI
// rectangle: anchors, pivot, anchored position and size delta.
//
// World space is in pixels of the render size, y up, origin bottom-left.
// There is no rotation.

#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

class Transform : public Component {
public:
    virtual Vec3 LocalPosition() const { return _localPosition; }
    virtual void SetLocalPosition(Vec3 position);
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 scale);

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Vec3 LossyScale() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    Transform* Parent() const;
    void SetParent(Transform* parent, bool keepWorldPosition = true);
    int ChildCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* Find(std::string_view path) const;

    // Bumped by every change of any transform; caches compare against it.
    static std::uint64_t Generation() { return _generation; }

protected:
    static void Touch() { ++_generation; }
    // Touch, and tell the node (and its parents) that it may draw elsewhere.
    enum class Change { Moved, Reshaped, Resized };
    // Moved: position or scale; Reshaped: its rect within its own space (the
    // pivot); Resized: its rect's size, and so the rects that stretch with it.
    void Changed(Change change);
    // Layout of this node (and the layout that contains it) must be redone.
    void MarkLayoutDirty();
    Vec3 _localPosition{};

private:
    friend class GameObject;
    friend class Scene;
    Vec3 _localScale{1, 1, 1};
    static inline std::uint64_t _generation = 1;
};

enum class Axis { Horizontal = 0, Vertical = 1 };

class RectTransform final : public Transform {
public:
    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    Vec2 Pivot() const { return _pivot; }
    Vec2 AnchoredPosition() const { return _anchoredPosition; }
    Vec2 SizeDelta() const { return _sizeDelta; }
    // Anchors apart on an axis: the rect follows the parent's size there.
    bool Stretches() const { return _anchorMin.x != _anchorMax.x || _anchorMin.y != _anchorMax.y; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    // Edges relative to the anchors (lower-left and upper-right corners).
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsets(Vec2 min, Vec2 max);
    // Size along one axis, anchors unchanged.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors and pivot at one point of the parent (0..1), at that size.
    void Place(Vec2 anchor, Vec2 size, Vec2 position = {});
    // Fill the parent, inset by the given offsets.
    void Stretch(Vec2 offsetMin = {}, Vec2 offsetMax = {});

    // The rectangle in local space: the pivot is the origin.
    Rect GetRect() const;
    Vec2 Size() const { return GetRect().Size(); }
    // Axis-aligned rectangle in world space.
    Rect WorldRect() const;
    // Bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec3 corners[4]) const;

    Vec3 LocalPosition() const override;
    void SetLocalPosition(Vec3 position) override;

private:
    Vec2 AnchorReference(const Rect& parentRect) const;
    // The parent counts its stretching children.
    void AnchorsChanged(bool stretched);
    Rect ParentRect() const;

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition{};
    Vec2 _sizeDelta{100, 100};
    mutable std::uint64_t _rectGeneration = 0;
    mutable Rect _rectCache;
};

}  // namespace Engine
