#include "src/effects/PlacingConfetti.h"

#include "engine/device/Device.h"
#include "engine/scene/Transform.h"

namespace TAVU::Visual {

void PlacingConfetti::OnEnable() {
    const Engine::Vec2 screen = Engine::Device::ScreenSize();
    const int W = static_cast<int>(screen.x);
    const int H = static_cast<int>(screen.y);
    const Engine::Camera* cam = camera.Get();
    const float d = cam ? cam->NearClipPlane() : 0;
    // Integer division: the heights land on whole pixels.
    const Engine::Vec3 forward(0, 0, 5);
    if (Engine::GameObject* l = left.Get()) {
        const Engine::Vec3 at =
            Engine::Camera::ScreenToWorld(cam, Engine::Vec3(0, static_cast<float>(H - H / 5), d));
        l->GetTransform().SetPosition(at + Engine::Vec3(-offset, 0, 0) + forward);
    }
    if (Engine::GameObject* r = right.Get()) {
        const Engine::Vec3 at = Engine::Camera::ScreenToWorld(
            cam, Engine::Vec3(static_cast<float>(W), static_cast<float>(H - H / 7), d));
        r->GetTransform().SetPosition(at + Engine::Vec3(offset, 0, 0) + forward);
    }
}

}  // namespace TAVU::Visual
