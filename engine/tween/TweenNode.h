#pragma once
// Inside the tween layer: the nodes a TweenManager owns and its handles point
// at. Node carries what tweens and sequences share (clock, delay, loops, the
// completion callback); TweenNode is one tween; ValueTween reads and writes a
// value of type T through a getter and a setter stored as given (no
// std::function unless the caller passed one). Not for use outside
// engine/tween.
//
// Kept small on purpose: a float tween with plain lambdas is one allocation
// of about a hundred bytes. What few tweens use (a completion callback, a
// curve, ease options) lives in Extras, made on first use.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace Engine {

class TweenManager;

namespace Detail {

// Frame deltas are floats; a length is reached when the clock is this close.
inline constexpr double kTimeEpsilon = 1e-6;

// Bumped whenever the delay or loops of a tween held by a sequence change, so
// sequences know to work out their timeline again.
inline std::uint32_t gHeldTimingEpoch = 0;

// Where a timeline of `loops` loops of `span` seconds after `delay` stands.
struct TimelinePoint {
    bool waiting = true;    // still in the delay
    bool finished = false;  // at or past the end of the last loop
    int loop = 0;
    double local = 0;  // seconds into that loop, 0 to span
};
// loops < 0: endless. hint: a guess at the loop, which saves a division when
// right; the answer is the same either way.
[[gnu::always_inline]] inline TimelinePoint Locate(double time, double delay, double span,
                                                   int loops, int hint = 0) {
    TimelinePoint at;
    double p = time - delay;
    if (p + kTimeEpsilon < 0) return at;
    at.waiting = false;
    p = std::max(p, 0.0);
    if (span <= 0) {
        // Nothing to play: an endless one sits at the end of its first loop.
        at.finished = loops >= 0;
        at.loop = loops > 0 ? loops - 1 : 0;
        return at;
    }
    if (loops >= 0 && p + kTimeEpsilon >= span * loops) {
        at.finished = true;
        at.loop = loops - 1;
        at.local = span;
        return at;
    }
    if (loops == 1) {
        at.local = std::clamp(p, 0.0, span);
        return at;
    }
    // A clock a hair short of a loop boundary counts as past it.
    const double x = p + kTimeEpsilon;
    // Well inside loop `hint` the floor below gives hint; near its edges the
    // division decides.
    const double margin = span * 1e-7;
    const double base = hint * span;
    if (hint >= 0 && x >= base + margin && x < base + span - margin) {
        at.loop = hint;
    } else {
        const double index = std::floor(x / span);
        at.loop = index < INT_MAX / 2 ? static_cast<int>(index) : INT_MAX / 2;
    }
    at.local = std::clamp(p - at.loop * span, 0.0, span);
    return at;
}

// What tweens and sequences share: liveness, clock, delay, loops, callback.
class Node {
public:
    Node() = default;
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    bool IsAlive() const { return _alive; }
    // Driven by a sequence instead of by the manager.
    bool IsHeld() const { return _held; }

    void SetDelay(float seconds);
    void SetLoops(int count, LoopType type);
    void SetOnComplete(std::function<void()> callback);
    float Delay() const { return _delay; }

    // One frame of a node that plays on its own.
    virtual void Advance(float deltaTime) = 0;
    // Jumps to the end and reports it; nothing on a dead node.
    virtual void Complete() = 0;
    // Stops where it is; the callback never runs.
    virtual void Kill() { _alive = false; }
    // Kills (or completes) what of this node tweens the target; how many.
    virtual int KillTarget(const Object* target, bool complete) = 0;
    // Live tweens this node counts for (itself and what it holds).
    virtual int LiveCount() const { return _alive ? 1 : 0; }

protected:
    struct Extras {
        std::function<void()> onComplete;
        std::shared_ptr<const AnimationCurve> curve;
        EaseOptions easeOptions;
    };
    Extras& GetExtras();
    // Runs the callback at most once. It is moved out first: the callback may
    // replace it, or kill and complete anything.
    void RunOnComplete();
    void Finish() {
        _alive = false;
        RunOnComplete();
    }

    std::unique_ptr<Extras> _extras;
    // Seconds since made, delay included; for a held tween the time it was
    // last shown at.
    double _time = 0;
    float _delay = 0;
    int _loops = 1;  // -1: endless
    bool _alive = true;
    bool _held = false;
    bool _updated = false;  // had its first update (or was taken by a sequence)
    // A LoopType, in a byte (with Ease below) to keep a tween small.
    std::uint8_t _loopType = static_cast<std::uint8_t>(LoopType::Restart);
    LoopType Looping() const { return static_cast<LoopType>(_loopType); }
};

// One tween: target, duration, ease and how it is shown at a time; the value
// type is left to ValueTween, which drives the steps below with its writer
// (writer(increments, eased) writes the value `eased` of the way from the start
// to the end, both moved on by `increments` times the change).
class TweenNode : public Node {
public:
    // How a sequence last showed a held tween.
    enum class Phase : std::uint8_t { Unreached, Before, Inside, Done };

    TweenNode(Object* target, float duration)
        : _duration(std::max(0.0f, duration)), _target(target) {}

    const Object* TargetKey() const { return _target.Unchecked(); }
    void SetEase(Ease ease, const EaseOptions& options);
    void SetEase(const AnimationCurve& curve);
    void SetRelative(bool relative) { _relative = relative; }
    void SetSnapping(bool snapping) { _snapping = snapping; }

    float Duration() const { return _duration; }
    float Elapsed() const;
    bool IsPlaying() const;
    // A sequence can take it: alive, fresh, on its own.
    bool CanBeHeld() const { return _alive && !_updated && !_held; }
    void Hold() { _held = _updated = true; }
    // Its length inside a sequence, delay included; endless loops count once.
    double HeldLength() const;
    // Seconds of all its loops inside a sequence (its delay not included).
    double HeldSpan() const { return static_cast<double>(_duration) * Loops(); }
    Phase HeldPhase() const { return _phase; }

    int KillTarget(const Object* target, bool complete) override;

    // Driven by a sequence; `time` counts from the tween's place in it.
    // Seek shows the tween at that time (from its delay on); Rewind puts a
    // tween that had begun back on its start value.
    virtual void Seek(double time) = 0;
    virtual void Rewind() = 0;
    // Seek for a time the sequence knows to lie inside the tween's span,
    // after its delay and before its end, with the tween begun.
    virtual void SeekInside(double time) = 0;

protected:
    // Reads the start value (and the end value when relative).
    virtual void ReadStart() = 0;
    bool Snapping() const { return _snapping; }
    bool Relative() const { return _relative; }

    template <typename W>
    void AdvanceWith(float deltaTime, W&& write);
    template <typename W>
    void CompleteWith(W&& write);
    template <typename W>
    void SeekWith(double time, W&& write);
    template <typename W>
    void RewindWith(W&& write);
    template <typename W>
    void SeekInsideWith(double time, W&& write);

private:
    int Loops() const { return _held && _loops < 0 ? 1 : _loops; }
    bool TargetLost() const { return _target.Unchecked() && !_target; }
    // Reads the start value the first time; false when the tween died instead.
    bool Begin() { return _started && !TargetLost() ? _alive : BeginSlow(); }
    bool BeginSlow();
    float Eased(int loop, double local) const {
        float progress = _duration > 0 ? static_cast<float>(local / _duration) : 1.0f;
        progress = std::clamp(progress, 0.0f, 1.0f);
        if (Looping() == LoopType::Yoyo && loop % 2 == 1) progress = 1 - progress;
        if (!_extras) return Evaluate(static_cast<Ease>(_ease), progress);
        return EasedByExtras(progress);
    }
    float EasedByExtras(float progress) const;
    // Shows the tween `local` seconds into `loop`.
    template <typename W>
    void Show(int loop, double local, W& write) {
        if (TargetLost()) {
            Kill();
            return;
        }
        write(Looping() == LoopType::Incremental ? loop : 0, Eased(loop, local));
    }

    float _duration;
    std::uint8_t _ease = static_cast<std::uint8_t>(Ease::Unset);
    Phase _phase = Phase::Unreached;  // held tweens only
    bool _relative : 1 = false;
    bool _snapping : 1 = false;
    bool _started : 1 = false;
    // The loop the clock was last found in, so that most steps need no division.
    int _loopHint = 0;
    Ref<Object> _target;
};

template <typename W>
void TweenNode::AdvanceWith(float deltaTime, W&& write) {
    _updated = true;
    if (TargetLost()) {
        Kill();
        return;
    }
    _time += deltaTime;
    const TimelinePoint at = Locate(_time, _delay, _duration, _loops, _loopHint);
    _loopHint = at.loop;
    if (at.waiting || !Begin()) return;
    Show(at.loop, at.local, write);
    if (at.finished && _alive) Finish();
}

template <typename W>
void TweenNode::CompleteWith(W&& write) {
    if (!_alive || !Begin()) return;
    int loop = Loops() - 1;
    if (loop < 0) {
        const TimelinePoint at = Locate(_time, _delay, _duration, -1);
        loop = at.waiting ? 0 : at.loop;
    }
    Show(loop, _duration, write);
    if (_alive) Finish();
}

template <typename W>
void TweenNode::SeekWith(double time, W&& write) {
    _time = time;
    const TimelinePoint at = Locate(time, _delay, _duration, Loops());
    if (at.waiting || !Begin()) return;
    // A finished tween is written once, so that later writes by others stand.
    if (at.finished && _phase == Phase::Done) return;
    Show(at.loop, at.local, write);
    if (!_alive) return;
    _phase = at.finished ? Phase::Done : Phase::Inside;
    if (at.finished) RunOnComplete();
}

template <typename W>
void TweenNode::SeekInsideWith(double time, W&& write) {
    if (Loops() != 1 || !_started) {
        SeekWith(time, write);
        return;
    }
    // What SeekWith does for such a time, without finding the loop.
    _time = time;
    if (TargetLost()) {
        Kill();
        return;
    }
    // Show(0, ...) with the target just checked: the first loop adds nothing.
    write(0,
          Eased(0, std::clamp(std::max(time - _delay, 0.0), 0.0, static_cast<double>(_duration))));
    if (_alive) _phase = Phase::Inside;
}

template <typename W>
void TweenNode::RewindWith(W&& write) {
    _time = 0;
    if (_phase != Phase::Inside && _phase != Phase::Done) return;
    Show(0, 0, write);
    _phase = Phase::Before;
}

// Arithmetic the tween needs on every value type.
inline float Plus(float a, float b) {
    return a + b;
}
inline float Minus(float a, float b) {
    return a - b;
}
inline float Times(float a, float s) {
    return a * s;
}
inline float Rounded(float a) {
    return std::round(a);
}
inline Vec2 Plus(Vec2 a, Vec2 b) {
    return a + b;
}
inline Vec2 Minus(Vec2 a, Vec2 b) {
    return a - b;
}
inline Vec2 Times(Vec2 a, float s) {
    return a * s;
}
inline Vec2 Rounded(Vec2 a) {
    return {std::round(a.x), std::round(a.y)};
}
inline Vec3 Plus(Vec3 a, Vec3 b) {
    return a + b;
}
inline Vec3 Minus(Vec3 a, Vec3 b) {
    return a - b;
}
inline Vec3 Times(Vec3 a, float s) {
    return a * s;
}
inline Vec3 Rounded(Vec3 a) {
    return {std::round(a.x), std::round(a.y), std::round(a.z)};
}
inline Color Plus(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
inline Color Minus(Color a, Color b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
inline Color Times(Color a, float s) {
    return {a.r * s, a.g * s, a.b * s, a.a * s};
}
inline Color Rounded(Color a) {
    return {std::round(a.r), std::round(a.g), std::round(a.b), std::round(a.a)};
}

// A tween of a T read through `get` and written through `set`.
template <typename T, typename Get, typename Set>
class ValueTween final : public TweenNode {
public:
    ValueTween(Object* target, Get get, Set set, T end, float duration)
        : TweenNode(target, duration), _end(end), _get(std::move(get)), _set(std::move(set)) {}

    void Advance(float deltaTime) override { AdvanceWith(deltaTime, Writer{this}); }
    void Complete() override { CompleteWith(Writer{this}); }
    void Seek(double time) override { SeekWith(time, Writer{this}); }
    void Rewind() override { RewindWith(Writer{this}); }
    void SeekInside(double time) override { SeekInsideWith(time, Writer{this}); }

protected:
    void ReadStart() override {
        _start = _get();
        // Until now _end held the end value as given.
        if (Relative()) _end = Plus(_start, _end);
    }

private:
    struct Writer {
        ValueTween* tween;
        void operator()(int increments, float eased) const { tween->Write(increments, eased); }
    };
    void Write(int increments, float eased) {
        T from = _start;
        T to = _end;
        if (increments != 0) {
            const T change = Minus(_end, _start);
            from = Plus(_start, Times(change, static_cast<float>(increments)));
            to = Plus(from, change);
        }
        // Weighted this way both ends come out exact.
        T value = Plus(Times(from, 1 - eased), Times(to, eased));
        _set(Snapping() ? Rounded(value) : value);
    }

    T _start{};
    T _end;
    Get _get;
    Set _set;
};

}  // namespace Detail
}  // namespace Engine
