/*
 * Rereads the screen size on every update, so a resize moves the node along.
 */
#include "engine/device/FollowScreenCentre.h"

#include "engine/device/Device.h"
#include "engine/scene/Transform.h"

namespace Engine {

void FollowScreenCentre::Update() {
    const Vec2 centre = Device::ScreenSize() / 2;
    GetTransform().SetPosition(Vec3(centre.x, centre.y, 0));
}

}  // namespace Engine
