/*
 * Holds the settings common to all nodes and the parts of a tween that do not depend on its value
 * type. The callback, curve and ease options live in an Extras block that is allocated only when
 * one is needed. Changing the delay or loops of a held tween bumps a global epoch, which tells
 * sequences that their cached timeline is out of date.
 */
#include "engine/tween/TweenNode.h"

#include <algorithm>

namespace Engine::Detail {

namespace {
bool IsDefault(const EaseOptions& o) {
    const EaseOptions d;
    return o.overshoot == d.overshoot && o.amplitude == d.amplitude && o.period == d.period &&
           o.flashes == d.flashes && o.flashDecay == d.flashDecay;
}
}  // namespace

Node::~Node() = default;

Node::Extras& Node::GetExtras() {
    if (!_extras) _extras = std::make_unique<Extras>();
    return *_extras;
}

void Node::SetDelay(float seconds) {
    // NaN fails the comparison too and becomes 0.
    _delay = seconds > 0 ? seconds : 0;
    if (_held) ++gHeldTimingEpoch;
}

void Node::SetLoops(int count, LoopType type) {
    // A count of -5 is stored as -1 and 0 as 1, so later code need only test the sign.
    _loops = count < 0 ? -1 : std::max(1, count);
    _loopType = static_cast<std::uint8_t>(type);
    if (_held) ++gHeldTimingEpoch;
}

void Node::SetOnComplete(std::function<void()> callback) {
    // Clearing a callback that was never set should not allocate the block.
    if (!callback && !_extras) return;
    GetExtras().onComplete = std::move(callback);
}

void Node::RunOnComplete() {
    if (!_extras || !_extras->onComplete) return;
    // Moved out before the call, so it cannot run twice, and a callback that sets a new one does
    // not destroy itself while running.
    std::function<void()> callback = std::move(_extras->onComplete);
    _extras->onComplete = nullptr;
    callback();
}

void TweenNode::SetEase(Ease ease, const EaseOptions& options) {
    _ease = static_cast<std::uint8_t>(ease);
    if (_extras) {
        // EasedByExtras prefers a curve, so one left here would override the new ease.
        _extras->curve.reset();
        _extras->easeOptions = options;
    } else if (!IsDefault(options)) {
        GetExtras().easeOptions = options;
    }
}

void TweenNode::SetEase(const AnimationCurve& curve) {
    GetExtras().curve = std::make_shared<const AnimationCurve>(curve);
}

double TweenNode::HeldLength() const {
    // Delay 0.5, duration 2 and three loops give 6.5; endless loops count as one play and give
    // 2.5.
    return _delay + static_cast<double>(_duration) * (_loops < 0 ? 1 : _loops);
}

float TweenNode::Elapsed() const {
    // _time includes the delay: at time 6 with delay 1, duration 2 and two loops, 5 is capped to
    // 4.
    double played = std::max(0.0, _time - _delay);
    if (Loops() >= 0) played = std::min(played, static_cast<double>(_duration) * Loops());
    return static_cast<float>(played);
}

bool TweenNode::IsPlaying() const {
    return _alive && _started && (!_held || _phase == Phase::Inside);
}

int TweenNode::KillTarget(const Object* target, bool complete) {
    if (!_alive || TargetKey() != target) return 0;
    if (complete) {
        Complete();
    } else {
        Kill();
    }
    return 1;
}

bool TweenNode::BeginSlow() {
    // Checked before ReadStart, so no start value is read for a lost target.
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

float TweenNode::EasedByExtras(float progress) const {
    return _extras->curve ? _extras->curve->Evaluate(progress)
                          : Evaluate(static_cast<Ease>(_ease), progress, _extras->easeOptions);
}

}  // namespace Engine::Detail
