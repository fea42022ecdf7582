#pragma once
// FollowScreenCentre: keeps its node at the screen's centre, where a camera
// maps screen points onto the same world points the canvases use.

#include "engine/scene/Component.h"

namespace Engine {

class FollowScreenCentre : public Component {
protected:
    void Awake() override { Update(); }
    void Update() override;
};

}  // namespace Engine
