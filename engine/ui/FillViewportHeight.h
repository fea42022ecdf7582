#pragma once
// FillViewportHeight: a scroll view's content at least as tall as its
// viewport (its parent), so short content gathers at the bottom of a
// bottom-anchored list.

#include "engine/scene/Component.h"
#include "engine/scene/LayoutInterfaces.h"

namespace Engine {

class FillViewportHeight final : public Component, public ILayoutElement {
public:
    float MinHeight() const override;
    int LayoutPriority() const override { return 1; }
};

}  // namespace Engine
