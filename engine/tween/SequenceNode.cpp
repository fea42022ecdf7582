#include "engine/tween/SequenceNode.h"

#include <algorithm>

namespace Engine::Detail {

void SequenceNode::Add(double atTime, std::shared_ptr<TweenNode> tween) {
    atTime = std::max(0.0, atTime);
    tween->Hold();
    _entries.push_back({atTime, std::move(tween)});
    _lastStart = atTime;
}

void SequenceNode::AddInterval(double seconds) {
    _intervalEnd = Length() + std::max(0.0, seconds);
}

double SequenceNode::Length() const {
    double length = _intervalEnd;
    for (const Entry& e : _entries) length = std::max(length, e.start + e.tween->HeldLength());
    return length;
}

float SequenceNode::Elapsed() const {
    double played = std::max(0.0, _elapsed - _delay);
    if (_loops >= 0) played = std::min(played, Length() * _loops);
    return static_cast<float>(played);
}

void SequenceNode::Advance(float deltaTime) {
    if (!_updated) {
        _updated = true;
        if (IsEmpty()) {
            _alive = false;  // dropped quietly: nothing was ever added
            return;
        }
    }
    _elapsed += deltaTime;
    Goto(_elapsed);
}

void SequenceNode::Goto(double time) {
    const double length = Length();
    const TimelinePoint at = Locate(time, _delay, length, _loops);
    if (at.waiting) return;
    // Leaving a loop: its tweens first reach that loop's end, callbacks included.
    if (_loop >= 0 && at.loop != _loop) {
        Seek(_loop, Backward(_loop) ? 0 : length);
        if (!_alive) return;
    }
    _loop = at.loop;
    Seek(at.loop, Backward(at.loop) ? length - at.local : at.local);
    if (at.finished && _alive) End();
}

void SequenceNode::Seek(int loop, double position) {
    // Tweens that the position is now before go back to their start values,
    // latest first, so that with several tweens of one value the earliest wins.
    for (auto it = _entries.rbegin(); it != _entries.rend() && _alive; ++it) {
        TweenNode& t = *it->tween;
        if (t.IsAlive() && position - it->start + kTimeEpsilon < t.Delay()) t.Rewind();
    }
    // The others in playing order, so a later tween reads its start value
    // after an earlier one of the same value has finished.
    auto show = [&](const Entry& e) {
        TweenNode& t = *e.tween;
        if (t.IsAlive() && position - e.start + kTimeEpsilon >= t.Delay())
            t.Seek(position - e.start);
    };
    // The sequence is closed, so callbacks cannot add entries under us.
    const std::size_t count = _entries.size();
    if (Backward(loop)) {
        for (std::size_t i = count; i-- > 0 && _alive;) show(_entries[i]);
    } else {
        for (std::size_t i = 0; i < count && _alive; ++i) show(_entries[i]);
    }
}

void SequenceNode::Complete() {
    if (!_alive) return;
    _updated = true;  // closed from here on
    if (_loop < 0) _loop = 0;
    if (_loops < 0) {
        // Endless: finish the loop in progress.
        Seek(_loop, Backward(_loop) ? 0 : Length());
        if (_alive) End();
        return;
    }
    Goto(_delay + Length() * _loops);
}

void SequenceNode::End() {
    for (Entry& e : _entries) e.tween->Kill();
    Finish();
}

void SequenceNode::Kill() {
    _alive = false;
    _updated = true;
    for (Entry& e : _entries) e.tween->Kill();
}

}  // namespace Engine::Detail
