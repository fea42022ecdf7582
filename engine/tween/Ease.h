#pragma once
// Eases: the curves that shape a tween's progress. The numbering of Ease is
// fixed (authored data stores it as an int), so never reorder it.

namespace Engine {

enum class Ease : int {
    Unset = 0,  // the default ease, OutQuad
    Linear = 1,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    // The flash family swings between 0 and 1 several times and ends on 1:
    // the value reaches 1 `flashes` times, at t = 1/(2n-1), 3/(2n-1), ..., 1,
    // and falls back between the flashes.
    //   Flash: every fall goes back to 0.
    //   InFlash: the flashes grow; the peaks follow t^flashDecay.
    //   OutFlash: every flash reaches 1 and the falls fade out, (1-t)^flashDecay.
    //   InOutFlash: InFlash over the first half, OutFlash over the second.
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

inline constexpr int kEaseCount = 36;

// Shape settings of the eases that have them; the defaults are the usual ones.
struct EaseOptions {
    float overshoot = 1.70158f;  // Back: how far it swings past the ends (0: none)
    float amplitude = 1.0f;      // Elastic: size of the swings, at least 1
    float period = 0.0f;         // Elastic: swing period in progress units; 0: 0.3 (0.45 InOut)
    int flashes = 3;             // Flash family: how many times the value reaches 1
    float flashDecay = 1.0f;     // Flash family: power of the growing or fading envelope
};

// The eased progress at t. t is clamped to [0, 1]; every ease gives exactly
// 0 at t = 0 and 1 at t = 1 (Back and Elastic leave [0, 1] in between).
float Evaluate(Ease ease, float t, const EaseOptions& options = {});

}  // namespace Engine
