#include "engine/tween/SequenceNode.h"

#include <algorithm>

namespace Engine::Detail {

void SequenceNode::Add(double atTime, std::shared_ptr<TweenNode> tween) {
    atTime = std::max(0.0, atTime);
    tween->Hold();
    _entries.push_back({atTime, std::move(tween)});
    _lastStart = atTime;
    _cached = false;
}

void SequenceNode::AddInterval(double seconds) {
    _intervalEnd = Length() + std::max(0.0, seconds);
    _cached = false;
}

double SequenceNode::ComputeLength() const {
    double length = _intervalEnd;
    for (const Entry& e : _entries) length = std::max(length, e.start + e.tween->HeldLength());
    return length;
}

double SequenceNode::Length() const {
    if (_cached && _epoch == gHeldTimingEpoch) return _length;
    return ComputeLength();
}

void SequenceNode::Recompute() {
    _length = ComputeLength();
    for (Entry& e : _entries) {
        e.delay = e.tween->Delay();
        e.span = e.tween->HeldSpan();
    }
    _epoch = gHeldTimingEpoch;
    _cached = true;
    _quietLoop = -1;
    _quietClockFrom = 1;
    _quietClockTo = 0;
}

void SequenceNode::FindQuietStretch(int loop, double position) {
    _quietLoop = -1;
    _quietClockFrom = 1;
    _quietClockTo = 0;
    // Shown at a position, an entry's state only changes where its delay or
    // its end is crossed; the margin is far above rounding and far below a
    // frame.
    constexpr double kMargin = 1e-9;
    double from = -1e300;
    double to = 1e300;
    int playing = -1;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        const Entry& e = _entries[i];
        const double begin = e.start + e.delay - kTimeEpsilon;
        const double end = begin + e.span;
        for (const double edge : {begin, end}) {
            if (edge <= position)
                from = std::max(from, edge);
            else
                to = std::min(to, edge);
        }
        if (position >= begin && position < end) {
            if (playing >= 0) return;  // several at once: every frame takes the full walk
            playing = static_cast<int>(i);
        }
    }
    _quietFrom = from + kMargin;
    _quietTo = to - kMargin;
    _quietTween = playing >= 0 ? _entries[static_cast<std::size_t>(playing)].tween.get() : nullptr;
    _quietStart = playing >= 0 ? _entries[static_cast<std::size_t>(playing)].start : 0;
    _quietLoop = loop;
    // The same stretch as clock times, a little narrower: inside it the
    // clock is past the delay, in this loop and short of the end, as Goto
    // would find it. The play position there is worked out as Goto does.
    const double length = _length;
    const double edge = length * 2e-7 + 2 * kTimeEpsilon + kMargin;
    double lo = std::max(_quietFrom, 0.0), hi = std::min(_quietTo, length);
    if (Backward(loop)) {
        const double flipped = lo;
        lo = length - hi;
        hi = length - flipped;
    }
    lo = std::max(lo, edge) + kMargin;
    hi = std::min(hi, length - edge) - kMargin;
    const double base = _delay + static_cast<double>(loop) * length;
    _quietClockFrom = hi > lo ? base + lo : 1;
    _quietClockTo = hi > lo ? base + hi : 0;
}

void SequenceNode::QuietStep() {
    // As Locate and Goto work it out for a clock inside the quiet stretch.
    const double p = std::max(_time - _delay, 0.0);
    const double local = std::clamp(p - _quietLoop * _length, 0.0, _length);
    const double position = Backward(_quietLoop) ? _length - local : local;
    if (_quietTween && _quietTween->IsAlive()) _quietTween->SeekInside(position - _quietStart);
}

float SequenceNode::Elapsed() const {
    double played = std::max(0.0, _time - _delay);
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
    _time += deltaTime;
    if (_time >= _quietClockFrom && _time < _quietClockTo && _cached &&
        _epoch == gHeldTimingEpoch) {
        QuietStep();
        return;
    }
    Goto(_time);
}

void SequenceNode::Goto(double time) {
    Refresh();
    const double length = _length;
    const TimelinePoint at = Locate(time, _delay, length, _loops, _loop);
    if (at.waiting) return;
    // Leaving a loop: its tweens first reach that loop's end, callbacks included.
    if (_loop >= 0 && at.loop != _loop) {
        Seek(_loop, Backward(_loop) ? 0 : length);
        if (!_alive) return;
    }
    _loop = at.loop;
    const double position = Backward(at.loop) ? length - at.local : at.local;
    if (at.loop == _quietLoop && position >= _quietFrom && position < _quietTo) {
        // Well inside its span, and shown there last frame: its phase stays
        // Inside (or it dies, which every later walk checks first).
        if (_quietTween && _quietTween->IsAlive()) _quietTween->SeekInside(position - _quietStart);
    } else {
        Seek(at.loop, position);
        if (_alive) FindQuietStretch(at.loop, position);
    }
    if (at.finished && _alive) End();
}

void SequenceNode::Seek(int loop, double position) {
    // Tweens that the position is now before go back to their start values,
    // latest first, so that with several tweens of one value the earliest wins.
    // Those not yet begun have nothing to undo.
    for (auto it = _entries.rbegin(); it != _entries.rend() && _alive; ++it) {
        Entry& e = *it;
        if (e.phase != TweenNode::Phase::Inside && e.phase != TweenNode::Phase::Done) continue;
        if (position - e.start + kTimeEpsilon >= e.delay || !e.tween->IsAlive()) continue;
        e.tween->Rewind();
        e.phase = e.tween->HeldPhase();
    }
    // The others in playing order, so a later tween reads its start value
    // after an earlier one of the same value has finished.
    // The sequence is closed, so callbacks cannot add entries under us.
    const std::size_t count = _entries.size();
    if (Backward(loop)) {
        for (std::size_t i = count; i-- > 0 && _alive;) Show(_entries[i], position);
    } else {
        for (std::size_t i = 0; i < count && _alive; ++i) Show(_entries[i], position);
    }
}

void SequenceNode::Complete() {
    if (!_alive) return;
    _updated = true;  // closed from here on
    if (_loop < 0) _loop = 0;
    Refresh();
    if (_loops < 0) {
        // Endless: finish the loop in progress.
        Seek(_loop, Backward(_loop) ? 0 : _length);
        if (_alive) End();
        return;
    }
    Goto(_delay + _length * _loops);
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

int SequenceNode::KillTarget(const Object* target, bool complete) {
    // Entries may be added by a callback while the sequence is still open.
    int killed = 0;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        std::shared_ptr<TweenNode> tween = _entries[i].tween;
        killed += tween->KillTarget(target, complete);
    }
    return killed;
}

int SequenceNode::LiveCount() const {
    int count = _alive ? 1 : 0;
    for (const Entry& e : _entries) count += e.tween->IsAlive() ? 1 : 0;
    return count;
}

}  // namespace Engine::Detail
