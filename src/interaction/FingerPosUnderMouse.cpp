/*
 * Each frame takes the pointer's screen position through the scene's main camera into world space
 * and puts the object there.
 */
#include "src/interaction/FingerPosUnderMouse.h"

#include "engine/device/Camera.h"
#include "engine/input/Input.h"
#include "engine/scene/Transform.h"

void FingerPosUnderMouse::Update() {
    const Engine::Vec2 pointer = Engine::Input::PointerPosition();
    // Depth 0: on the camera's own plane.
    GetTransform().SetPosition(
        Engine::Camera::ScreenToWorld(Engine::Camera::Main(GetScene()), {pointer.x, pointer.y, 0}));
}
