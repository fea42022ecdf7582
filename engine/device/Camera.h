#pragma once
// Camera: the orthographic view through which the screen shows the world.
// Its view is centred on its node's position. With no orthographic size (the
// default) one world unit is one screen pixel, so a camera placed at the
// screen's centre maps screen points onto the same world points, as the UI
// canvases see them. Screen points are pixels, y up, origin bottom-left; a
// screen point's z is its distance in front of the camera.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

class RectTransform;
class Scene;

class Camera final : public Component {
public:
    // Half the view's height in world units; 0 means one unit per pixel.
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size > 0 ? size : 0; }
    float NearClipPlane() const { return _near; }
    void SetNearClipPlane(float distance) { _near = distance; }
    float FarClipPlane() const { return _far; }
    void SetFarClipPlane(float distance) { _far = distance; }
    bool IsMain() const { return _main; }
    void SetMain(bool main) { _main = main; }

    // World units per screen pixel.
    float UnitsPerPixel() const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;

    // The active camera marked main, else the first active camera, else none.
    static Camera* Main(const Scene& scene);
    static Camera* Main();

    // A screen point in a node's local space (its rect is around the pivot).
    // Without a camera the screen is the world (overlay canvases). False when
    // the point cannot be mapped (a node scaled to zero).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen,
                                                   const Camera* camera, Vec2& local);
    // Screen to world through a camera, or straight through without one.
    static Vec3 ScreenToWorld(const Camera* camera, Vec3 screen);

private:
    Vec2 ScreenSize() const;

    float _orthographicSize = 0;
    float _near = 0.3f;
    float _far = 1000;
    bool _main = true;
};

}  // namespace Engine
