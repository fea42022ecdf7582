#pragma once
// BubbleWidth: a bubble's text as wide as its longest line, up to the
// bubble's widest (a share of the chat's width). The height is left to the
// label, at the width the layout gives it.

#include "engine/scene/Component.h"
#include "engine/scene/LayoutInterfaces.h"

namespace App {

class BubbleWidth final : public Engine::Component, public Engine::ILayoutElement {
public:
    // Authored: room the bubble needs beside its label (padding, the read
    // ticks), and the share of the chat's width a bubble may take.
    float reserved = 0;
    float widthShare = 1;

    float PreferredWidth() const override;
    int LayoutPriority() const override { return 1; }

private:
    float MaxWidth() const;
};

}  // namespace App
