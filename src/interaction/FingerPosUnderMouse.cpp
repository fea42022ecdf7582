#include "src/interaction/FingerPosUnderMouse.h"

#include "engine/device/Camera.h"
#include "engine/input/Input.h"
#include "engine/scene/Transform.h"

void FingerPosUnderMouse::Update() {
    const Engine::Vec2 pointer = Engine::Input::PointerPosition();
    Engine::Vec3 world = Engine::Camera::ScreenToWorld(Engine::Camera::Main(GetScene()), {pointer.x, pointer.y, 0});
    world.z = 0;
    GetTransform().SetPosition(world);
}
