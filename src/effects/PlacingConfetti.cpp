#include "src/effects/PlacingConfetti.h"

#include "engine/device/Device.h"
#include "engine/scene/Authored.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Transform.h"

namespace TAVU::Visual {

void PlacingConfetti::OnEnable() {
    // The cannons stand at the sides of the game, which a wide or short
    // window letterboxes: its canvas, not the window.
    const Engine::Canvas* canvas = Engine::Canvas::Of(GetGameObject());
    const Engine::RectTransform* area = canvas ? canvas->GetRectTransform() : nullptr;
    const Engine::Camera* cam = area ? nullptr : camera.Get();
    Engine::Rect rect(0, 0, Engine::Device::ScreenSize().x, Engine::Device::ScreenSize().y);
    if (area) rect = area->WorldRect();
    const int H = static_cast<int>(rect.height);
    const float d = cam ? cam->NearClipPlane() : 0;
    // Integer division: the heights land on whole pixels.
    const Engine::Vec3 forward(0, 0, 5);
    if (Engine::GameObject* l = left.Get()) {
        const Engine::Vec3 at = Engine::Camera::ScreenToWorld(
            cam, Engine::Vec3(rect.x, rect.y + static_cast<float>(H - H / 5), d));
        l->GetTransform().SetPosition(at + Engine::Vec3(-offset, 0, 0) + forward);
    }
    if (Engine::GameObject* r = right.Get()) {
        const Engine::Vec3 at = Engine::Camera::ScreenToWorld(
            cam, Engine::Vec3(rect.x + rect.width, rect.y + static_cast<float>(H - H / 7), d));
        r->GetTransform().SetPosition(at + Engine::Vec3(offset, 0, 0) + forward);
    }
}

std::vector<std::string> PlacingConfetti::UnwiredParts() const {
    return Engine::Unwired({{"left", left}, {"right", right}});
}

}  // namespace TAVU::Visual
