#pragma once
// TypingDots: three dots hopping one after the other while the typing
// indicator is shown.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Engine {
class RectTransform;
}

namespace App {

class TypingDots final : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::RectTransform>> dots;

    std::vector<std::string> UnwiredParts() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace App
