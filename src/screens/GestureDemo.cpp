/*
 * Loops a hand gesture by turning elapsed time into a phase from 0 to 1, from which Pose alone
 * places the hand, the carried piece and the trail.
 */
#include "src/screens/GestureDemo.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/Authored.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UILineRenderer.h"

using namespace Engine;

namespace App {

namespace {

// Clamping makes the motion hold still before and after its span, and the curve starts and stops
// gently: 0.25 gives about 0.16, 0.5 gives 0.5.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

void GestureDemo::OnEnable() {
    _time = 0;
    // Taken on the first enable only; later the piece may stand wherever the last Pose left it.
    if (RectTransform* piece = carried.Get(); piece && !_rested) {
        _carriedRest = piece->AnchoredPosition();
        _rested = true;
    }
    Pose(0);
}

void GestureDemo::Update() {
    _time += Time::DeltaTime();
    // Guards the division below; the demo then keeps its opening pose.
    if (period <= 0) return;
    Pose(std::fmod(_time, period) / period);
}

void GestureDemo::Pose(float phase) {
    // Press (0-0.15), carry (0.15-0.6), let go (0.6-0.72), rest.
    const float move = Smooth((phase - 0.15f) / 0.45f);
    const Vec2 at = from + (to - from) * move;
    const bool holding = phase >= 0.08f && phase < 0.66f;
    if (RectTransform* h = hand.Get()) {
        h->SetAnchoredPosition(at);
        const float press = holding ? 0.88f : 1.0f;
        h->SetLocalScale({press, press, 1});
    }
    if (RectTransform* piece = carried.Get()) {
        piece->SetAnchoredPosition(_carriedRest + (to - from) * move);
    }
    if (UILineRenderer* line = trail.Get()) {
        line->SetPoints({from - trailOffset, at - trailOffset});
        line->SetEnabled(phase >= 0.08f && phase < 0.9f);
    }
}

std::vector<std::string> GestureDemo::UnwiredParts() const {
    return Engine::Unwired({{"hand", hand}});
}

}  // namespace App
