#pragma once
// ChainColumnsFit: keeps the chain's label row over its emoji columns. Each
// frame before layout it sizes the emoji grid and the label grid to the
// width of the columns the builder asked for, with the same column count,
// so label c sits over column c whatever the number of labels.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Engine {
class GridLayoutGroup;
class RectTransform;
}  // namespace Engine

namespace App {

class ChainColumnsFit : public Engine::Component {
public:
    Engine::Ref<Engine::GridLayoutGroup> emojis;
    Engine::Ref<Engine::GridLayoutGroup> labels;
    // The labels' font size, that a single word too long for its column
    // shrinks from (unset: labels keep their size).
    float labelFont = 0;

    // Now rather than before the next layout (after a board is built).
    void Fit();
    std::vector<std::string> UnwiredParts() const override;

protected:
    void LateUpdate() override { Fit(); }

private:
    void FitLabels(Engine::RectTransform& row);
};

}  // namespace App
