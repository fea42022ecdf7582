#pragma once
// Inside the tween layer: the nodes a TweenManager owns and its handles point
// at. Node carries what tweens and sequences share (clock, delay, loops, the
// completion callback); TweenNode is one tween; ValueTween<T> reads and writes
// a value of type T. Not for use outside engine/tween.

#include <cmath>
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

// Where a timeline of `loops` loops of `span` seconds after `delay` stands.
struct TimelinePoint {
    bool waiting = true;    // still in the delay
    bool finished = false;  // at or past the end of the last loop
    int loop = 0;
    double local = 0;  // seconds into that loop, 0 to span
};
// loops < 0: endless.
TimelinePoint Locate(double time, double delay, double span, int loops);

// What tweens and sequences share: liveness, clock, delay, loops, callback.
class Node {
public:
    explicit Node(const TweenManager& manager) : _manager(&manager) {}
    virtual ~Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    bool IsAlive() const { return _alive; }
    // Driven by a sequence instead of by the manager.
    bool IsHeld() const { return _held; }
    const TweenManager* Manager() const { return _manager; }
    // The tween's target for Kill(target); sequences have none.
    virtual const Object* TargetKey() const { return nullptr; }

    void SetDelay(float seconds) { _delay = seconds > 0 ? seconds : 0; }
    void SetLoops(int count, LoopType type);
    void SetOnComplete(std::function<void()> callback) { _onComplete = std::move(callback); }
    float Delay() const { return _delay; }

    // One frame of a node that plays on its own.
    virtual void Advance(float deltaTime) = 0;
    // Jumps to the end and reports it; nothing on a dead node.
    virtual void Complete() = 0;
    // Stops where it is; the callback never runs.
    virtual void Kill() { _alive = false; }

protected:
    // Runs the callback at most once. It is moved out first: the callback may
    // replace it, or kill and complete anything.
    void RunOnComplete();
    void Finish() {
        _alive = false;
        RunOnComplete();
    }

    const TweenManager* _manager;  // identity only
    bool _alive = true;
    bool _held = false;
    bool _updated = false;  // had its first update (or was taken by a sequence)
    double _elapsed = 0;    // seconds since made, delay included
    float _delay = 0;
    int _loops = 1;  // -1: endless
    LoopType _loopType = LoopType::Restart;

private:
    std::function<void()> _onComplete;
};

// One tween: target, duration, ease and how it is shown at a time; the value
// type is left to ValueTween.
class TweenNode : public Node {
public:
    TweenNode(const TweenManager& manager, Object* target, float duration);

    const Object* TargetKey() const override { return _targetKey; }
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

    void Advance(float deltaTime) override;
    void Complete() override;

    // Driven by a sequence; `time` counts from the tween's place in it.
    // Seek shows the tween at that time (from its delay on); Rewind puts a
    // tween that had begun back on its start value.
    void Seek(double time);
    void Rewind();

protected:
    // Reads the start value (and the end value when relative).
    virtual void ReadStart() = 0;
    // Writes, through the setter, the value `eased` of the way from the start
    // to the end, both moved on by `increments` times the change.
    virtual void Write(int increments, float eased) = 0;
    bool Snapping() const { return _snapping; }
    bool Relative() const { return _relative; }

private:
    enum class Phase { Unreached, Before, Inside, Done };
    int Loops() const { return _held && _loops < 0 ? 1 : _loops; }
    bool TargetLost() const { return _hasTarget && !_target; }
    // Reads the start value the first time; false when the tween died instead.
    bool Begin();
    // Shows the tween `local` seconds into `loop`.
    void Show(int loop, double local);

    Ref<Object> _target;
    const Object* _targetKey;
    bool _hasTarget;
    float _duration;
    Ease _ease = Ease::Unset;
    EaseOptions _easeOptions;
    std::shared_ptr<const AnimationCurve> _curve;
    bool _relative = false;
    bool _snapping = false;
    bool _started = false;
    Phase _phase = Phase::Unreached;  // held tweens only
    double _position = 0;             // the last time shown, delay included
};

// Arithmetic the tween needs on every value type.
inline float Plus(float a, float b) { return a + b; }
inline float Minus(float a, float b) { return a - b; }
inline float Times(float a, float s) { return a * s; }
inline float Rounded(float a) { return std::round(a); }
inline Vec2 Plus(Vec2 a, Vec2 b) { return a + b; }
inline Vec2 Minus(Vec2 a, Vec2 b) { return a - b; }
inline Vec2 Times(Vec2 a, float s) { return a * s; }
inline Vec2 Rounded(Vec2 a) { return {std::round(a.x), std::round(a.y)}; }
inline Vec3 Plus(Vec3 a, Vec3 b) { return a + b; }
inline Vec3 Minus(Vec3 a, Vec3 b) { return a - b; }
inline Vec3 Times(Vec3 a, float s) { return a * s; }
inline Vec3 Rounded(Vec3 a) { return {std::round(a.x), std::round(a.y), std::round(a.z)}; }
inline Color Plus(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline Color Minus(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
inline Color Times(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
inline Color Rounded(Color a) {
    return {std::round(a.r), std::round(a.g), std::round(a.b), std::round(a.a)};
}

// A tween of a T read through a getter and written through a setter.
template <typename T>
class ValueTween final : public TweenNode {
public:
    ValueTween(const TweenManager& manager, Object* target, std::function<T()> get,
               std::function<void(T)> set, T end, float duration)
        : TweenNode(manager, target, duration),
          _get(std::move(get)),
          _set(std::move(set)),
          _givenEnd(end) {}

protected:
    void ReadStart() override {
        _start = _get();
        _end = Relative() ? Plus(_start, _givenEnd) : _givenEnd;
    }
    void Write(int increments, float eased) override {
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

private:
    std::function<T()> _get;
    std::function<void(T)> _set;
    T _givenEnd;
    T _start{};
    T _end{};
};

}  // namespace Detail
}  // namespace Engine
