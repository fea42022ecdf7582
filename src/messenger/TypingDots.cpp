/*
 * Runs one looping tween per dot for as long as the component is enabled. OnEnable starts the
 * tweens and OnDisable kills them and puts the dots back at height 0.
 */
#include "src/messenger/TypingDots.h"

#include "engine/scene/Authored.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

using namespace Engine;

namespace App {

// Each dot starts 0.14 s after the one before, half of the 0.28 s rise, so the third sets off as
// the first reaches 14.
void TypingDots::OnEnable() {
    for (std::size_t i = 0; i < dots.size(); ++i) {
        RectTransform* dot = dots[i].Get();
        if (!dot) continue;
        dot->SetAnchoredPosition({dot->AnchoredPosition().x, 0});
        TweenManager::Default()
            .To(
                dot, [dot] { return dot->AnchoredPosition(); },
                [dot](Vec2 v) { dot->SetAnchoredPosition(v); }, Vec2(dot->AnchoredPosition().x, 14),
                0.28f)
            .SetEase(Ease::OutQuad)
            .SetDelay(0.14f * static_cast<float>(i))
            .SetLoops(-1, LoopType::Yoyo);
    }
}

// Kill finds the tween by the dot, the same target OnEnable passed to To.
void TypingDots::OnDisable() {
    for (const auto& ref : dots) {
        if (RectTransform* dot = ref.Get()) {
            TweenManager::Default().Kill(dot);
            dot->SetAnchoredPosition({dot->AnchoredPosition().x, 0});
        }
    }
}

std::vector<std::string> TypingDots::UnwiredParts() const {
    return Engine::UnwiredEntries({}, "dots", dots);
}

}  // namespace App
