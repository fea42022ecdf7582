#include "engine/tween/TweenNode.h"

#include <algorithm>
#include <climits>

namespace Engine::Detail {

TimelinePoint Locate(double time, double delay, double span, int loops) {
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
    // A clock a hair short of a loop boundary counts as past it.
    const double index = std::floor((p + kTimeEpsilon) / span);
    at.loop = index < INT_MAX / 2 ? static_cast<int>(index) : INT_MAX / 2;
    at.local = std::clamp(p - at.loop * span, 0.0, span);
    return at;
}

void Node::SetLoops(int count, LoopType type) {
    _loops = count < 0 ? -1 : std::max(1, count);
    _loopType = type;
}

void Node::RunOnComplete() {
    if (!_onComplete) return;
    std::function<void()> callback = std::move(_onComplete);
    _onComplete = nullptr;
    callback();
}

TweenNode::TweenNode(const TweenManager& manager, Object* target, float duration)
    : Node(manager),
      _target(target),
      _targetKey(target),
      _hasTarget(target != nullptr),
      _duration(std::max(0.0f, duration)) {}

void TweenNode::SetEase(Ease ease, const EaseOptions& options) {
    _ease = ease;
    _easeOptions = options;
    _curve.reset();
}

void TweenNode::SetEase(const AnimationCurve& curve) {
    _curve = std::make_shared<const AnimationCurve>(curve);
}

double TweenNode::HeldLength() const {
    return _delay + static_cast<double>(_duration) * (_loops < 0 ? 1 : _loops);
}

float TweenNode::Elapsed() const {
    double played = std::max(0.0, _position - _delay);
    if (Loops() >= 0) played = std::min(played, static_cast<double>(_duration) * Loops());
    return static_cast<float>(played);
}

bool TweenNode::IsPlaying() const {
    return _alive && _started && (!_held || _phase == Phase::Inside);
}

bool TweenNode::Begin() {
    if (TargetLost()) {
        Kill();
        return false;
    }
    if (!_started) {
        _started = true;
        ReadStart();  // may kill this tween
    }
    return _alive;
}

void TweenNode::Show(int loop, double local) {
    if (TargetLost()) {
        Kill();
        return;
    }
    float progress = _duration > 0 ? static_cast<float>(local / _duration) : 1.0f;
    progress = std::clamp(progress, 0.0f, 1.0f);
    if (_loopType == LoopType::Yoyo && loop % 2 == 1) progress = 1 - progress;
    const float eased =
        _curve ? _curve->Evaluate(progress) : Evaluate(_ease, progress, _easeOptions);
    Write(_loopType == LoopType::Incremental ? loop : 0, eased);
}

void TweenNode::Advance(float deltaTime) {
    _updated = true;
    if (TargetLost()) {
        Kill();
        return;
    }
    _elapsed += deltaTime;
    _position = _elapsed;
    const TimelinePoint at = Locate(_elapsed, _delay, _duration, _loops);
    if (at.waiting || !Begin()) return;
    Show(at.loop, at.local);
    if (at.finished && _alive) Finish();
}

void TweenNode::Complete() {
    if (!_alive || !Begin()) return;
    int loop = Loops() - 1;
    if (loop < 0) {
        const TimelinePoint at = Locate(_position, _delay, _duration, -1);
        loop = at.waiting ? 0 : at.loop;
    }
    Show(loop, _duration);
    if (_alive) Finish();
}

void TweenNode::Seek(double time) {
    _position = time;
    const TimelinePoint at = Locate(time, _delay, _duration, Loops());
    if (at.waiting || !Begin()) return;
    // A finished tween is written once, so that later writes by others stand.
    if (at.finished && _phase == Phase::Done) return;
    Show(at.loop, at.local);
    if (!_alive) return;
    _phase = at.finished ? Phase::Done : Phase::Inside;
    if (at.finished) RunOnComplete();
}

void TweenNode::Rewind() {
    _position = 0;
    if (_phase != Phase::Inside && _phase != Phase::Done) return;
    Show(0, 0);
    _phase = Phase::Before;
}

}  // namespace Engine::Detail
