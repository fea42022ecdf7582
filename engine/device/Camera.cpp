/*
 * Converts points between screen pixels and world units for an orthographic view, using the node's
 * position and one scale factor; the node's rotation plays no part. UnitsPerPixel supplies the
 * factor, and the two point methods apply it in opposite directions. The static functions pick a
 * camera from a scene or work without one.
 */
#include "engine/device/Camera.h"

#include "engine/device/Device.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace Engine {

Vec2 Camera::ScreenSize() const {
    return Device::ScreenSize();
}

float Camera::UnitsPerPixel() const {
    const float height = ScreenSize().y;
    // The fallback of 1 also keeps WorldToScreenPoint from dividing by zero. Otherwise, size 5 on
    // a 1000 pixel high screen gives 0.01.
    if (_orthographicSize <= 0 || height <= 0) return 1;
    return 2 * _orthographicSize / height;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec3 centre = GetTransform().Position();
    const Vec2 half = ScreenSize() / 2;
    const float k = UnitsPerPixel();
    return {centre.x + (screen.x - half.x) * k, centre.y + (screen.y - half.y) * k,
            centre.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 centre = GetTransform().Position();
    const Vec2 half = ScreenSize() / 2;
    const float k = UnitsPerPixel();
    return {half.x + (world.x - centre.x) / k, half.y + (world.y - centre.y) / k,
            world.z - centre.z};
}

Camera* Camera::Main(const Scene& scene) {
    Camera* first = nullptr;
    for (Camera* camera : scene.FindObjectsOfType<Camera>()) {
        if (!camera->IsActiveAndEnabled()) continue;
        // Cameras start out marked main, so the first active one wins unless its mark was cleared.
        if (camera->IsMain()) return camera;
        if (!first) first = camera;
    }
    return first;
}

Camera* Camera::Main() {
    Scene* scene = Scene::Active();
    return scene ? Main(*scene) : nullptr;
}

Vec3 Camera::ScreenToWorld(const Camera* camera, Vec3 screen) {
    return camera ? camera->ScreenToWorldPoint(screen) : screen;
}

bool Camera::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen,
                                                const Camera* camera, Vec2& local) {
    const Vec3 scale = rect.LossyScale();
    // A flattened axis cannot be inverted; local is left untouched.
    if (scale.x == 0 || scale.y == 0) return false;
    const Vec3 world = ScreenToWorld(camera, Vec3(screen.x, screen.y, 0));
    // Uses the rect's own z, so the point lies at the rect's depth whatever the camera's.
    local = rect.InverseTransformPoint(Vec3(world.x, world.y, rect.Position().z)).XY();
    return true;
}

}  // namespace Engine
