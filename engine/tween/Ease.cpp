/*
 * Turns linear progress into eased progress. Evaluate settles the two ends itself and hands the
 * open range between them to EvaluateOpen, which picks a formula by ease. Most families are
 * written once as an "in" curve, and OutForm and InOutForm derive the others by mirroring it. The
 * elastic and flash helpers take their own parameters instead of EaseOptions, so their cases do
 * that combining by hand.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = kPi / 2;
constexpr double kTwoPi = kPi * 2;

// The three forms of one "in" curve.
double InForm(double (*in)(double, const EaseOptions&), double t, const EaseOptions& o) {
    return in(t, o);
}
double OutForm(double (*in)(double, const EaseOptions&), double t, const EaseOptions& o) {
    // The in curve turned half a circle about (0.5, 0.5). QuadIn at t = 0.25 gives 1 - 0.75 * 0.75
    // = 0.4375.
    return 1 - in(1 - t, o);
}
double InOutForm(double (*in)(double, const EaseOptions&), double t, const EaseOptions& o) {
    // Each half runs the in curve at double speed and half height, the second one mirrored, so
    // they meet at 0.5. QuadIn at t = 0.75 gives 1 - 0.25 / 2 = 0.875.
    return t < 0.5 ? in(2 * t, o) / 2 : 1 - in(2 - 2 * t, o) / 2;
}

double SineIn(double t, const EaseOptions&) {
    return 1 - std::cos(t * kHalfPi);
}
double QuadIn(double t, const EaseOptions&) {
    return t * t;
}
double CubicIn(double t, const EaseOptions&) {
    return t * t * t;
}
double QuartIn(double t, const EaseOptions&) {
    return t * t * t * t;
}
double QuintIn(double t, const EaseOptions&) {
    return t * t * t * t * t;
}
// Exact 0 at the start instead of 2^-10.
double ExpoIn(double t, const EaseOptions&) {
    return t <= 0 ? 0 : std::pow(2.0, 10 * (t - 1));
}
double CircIn(double t, const EaseOptions&) {
    return 1 - std::sqrt(std::max(0.0, 1 - t * t));
}
double BackIn(double t, const EaseOptions& o) {
    const double s = o.overshoot;
    // Negative while t < s / (s + 1), which is the swing below 0; the default overshoot dips to
    // about -0.1 near t = 0.42. At t = 1 the bracket is 1 for any s.
    return t * t * ((s + 1) * t - s);
}
double BounceOut(double t) {
    // Four parabolic hops of shrinking height.
    constexpr double n = 7.5625, d = 2.75;
    // n is d squared, so this first parabola reaches 1 exactly at t = 1 / d. Each later branch
    // recentres t on the low point of its hop and adds that point's height; at t = 2 / d the
    // second gives 0.25 + 0.75 = 1, where the third takes over.
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}
double BounceIn(double t, const EaseOptions&) {
    return 1 - BounceOut(1 - t);
}

// A sine wave under a rising exponential envelope, ending on 1.
double ElasticIn(double t, double amplitude, double period) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    double a = amplitude;
    double shift;
    // asin(1 / a) needs a of at least 1, so smaller amplitudes are raised to 1. A quarter period
    // is what the other branch gives for a = 1.
    if (a < 1) {
        a = 1;
        shift = period / 4;
    } else {
        // Chosen so that the sine equals -1 / a at u = 0, which brings the curve to 1 at the end
        // for any amplitude.
        shift = period / kTwoPi * std::asin(1 / a);
    }
    const double u = t - 1;
    return -(a * std::pow(2.0, 10 * u) * std::sin((u - shift) * kTwoPi / period));
}
double ElasticPeriod(const EaseOptions& o, double fallback) {
    // The period is a divisor in ElasticIn, so zero and negative values take the fallback.
    return o.period > 0 ? o.period : fallback;
}

// Triangle wave from 0 to 1 and back, made of 2n - 1 strokes, ending on 1.
double FlashWave(double t, int flashes) {
    // An odd number of strokes makes the last one rise. With 3 flashes there are 5 strokes: t =
    // 0.3 gives s = 1.5, halfway down the first fall, so 0.5. Counts below 1 act as 1.
    const int strokes = 2 * std::max(1, flashes) - 1;
    const double s = t * strokes;
    const int k = std::min(static_cast<int>(std::floor(s)), strokes - 1);
    const double u = s - k;
    return k % 2 == 0 ? u : 1 - u;
}
double FlashIn(double t, double wave, double decay) {
    return wave * std::pow(t, decay);
}
double FlashOut(double t, double wave, double decay) {
    // Scales the distance from 1 rather than the value, so peaks stay at 1. With decay 1, a wave
    // of 0 at t = 0.4 becomes 0.4.
    return 1 - (1 - wave) * std::pow(1 - t, decay);
}

double EvaluateOpen(Ease ease, double t, const EaseOptions& o) {
    switch (ease) {
        case Ease::Unset:
            return OutForm(QuadIn, t, o);
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return InForm(SineIn, t, o);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return (1 - std::cos(t * kPi)) / 2;
        case Ease::InQuad:
            return InForm(QuadIn, t, o);
        case Ease::OutQuad:
            return OutForm(QuadIn, t, o);
        case Ease::InOutQuad:
            return InOutForm(QuadIn, t, o);
        case Ease::InCubic:
            return InForm(CubicIn, t, o);
        case Ease::OutCubic:
            return OutForm(CubicIn, t, o);
        case Ease::InOutCubic:
            return InOutForm(CubicIn, t, o);
        case Ease::InQuart:
            return InForm(QuartIn, t, o);
        case Ease::OutQuart:
            return OutForm(QuartIn, t, o);
        case Ease::InOutQuart:
            return InOutForm(QuartIn, t, o);
        case Ease::InQuint:
            return InForm(QuintIn, t, o);
        case Ease::OutQuint:
            return OutForm(QuintIn, t, o);
        case Ease::InOutQuint:
            return InOutForm(QuintIn, t, o);
        case Ease::InExpo:
            return InForm(ExpoIn, t, o);
        case Ease::OutExpo:
            return OutForm(ExpoIn, t, o);
        case Ease::InOutExpo:
            return InOutForm(ExpoIn, t, o);
        case Ease::InCirc:
            return InForm(CircIn, t, o);
        case Ease::OutCirc:
            return OutForm(CircIn, t, o);
        case Ease::InOutCirc:
            return InOutForm(CircIn, t, o);
        case Ease::InElastic:
            return ElasticIn(t, o.amplitude, ElasticPeriod(o, 0.3));
        case Ease::OutElastic:
            return 1 - ElasticIn(1 - t, o.amplitude, ElasticPeriod(o, 0.3));
        case Ease::InOutElastic: {
            const double p = ElasticPeriod(o, 0.45);
            return t < 0.5 ? ElasticIn(2 * t, o.amplitude, p) / 2
                           : 1 - ElasticIn(2 - 2 * t, o.amplitude, p) / 2;
        }
        case Ease::InBack:
            return InForm(BackIn, t, o);
        case Ease::OutBack:
            return OutForm(BackIn, t, o);
        case Ease::InOutBack: {
            // The usual InOut overshoot is scaled so that it looks like the In form's.
            EaseOptions scaled = o;
            // InOutForm halves the height, so the dip must be about twice as deep beforehand: the
            // default becomes about 2.595, which dips to -0.2 and is halved to -0.1. The caller's
            // options stay unchanged.
            scaled.overshoot = o.overshoot * 1.525f;
            return InOutForm(BackIn, t, scaled);
        }
        case Ease::InBounce:
            return InForm(BounceIn, t, o);
        case Ease::OutBounce:
            return BounceOut(t);
        case Ease::InOutBounce:
            return InOutForm(BounceIn, t, o);
        case Ease::Flash:
            return FlashWave(t, o.flashes);
        case Ease::InFlash:
            return FlashIn(t, FlashWave(t, o.flashes), o.flashDecay);
        case Ease::OutFlash:
            return FlashOut(t, FlashWave(t, o.flashes), o.flashDecay);
        case Ease::InOutFlash: {
            const double wave = FlashWave(t, o.flashes);
            // The wave runs over the whole of t; only the envelope is split. Both envelopes equal
            // 1 at t = 0.5, so the halves join without a jump.
            return t < 0.5 ? FlashIn(2 * t, wave, o.flashDecay)
                           : FlashOut(2 * t - 1, wave, o.flashDecay);
        }
    }
    return OutForm(QuadIn, t, o);  // an out-of-range id from data: the default
}

}  // namespace

float Evaluate(Ease ease, float t, const EaseOptions& options) {
    if (!(t > 0)) return 0;  // NaN too
    if (t >= 1) return 1;
    return static_cast<float>(EvaluateOpen(ease, t, options));
}

}  // namespace Engine
