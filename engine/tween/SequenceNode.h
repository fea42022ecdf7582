#pragma once
// Inside the tween layer: the node behind a SequenceHandle. It holds tweens at
// times on its timeline and drives them from its own clock. Not for use
// outside engine/tween.
//
// Once it plays, its length and each entry's span are worked out once (again
// only when a held tween's delay or loops change), and a frame touches only
// the tweens whose state it changes: the ones playing now, or crossing into
// or out of their span.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/TweenNode.h"

namespace Engine::Detail {

// Held tweens at their start times, shown from the sequence's own clock.
class SequenceNode final : public Node {
public:
    SequenceNode() = default;

    // Takes additions until its first update (or its end).
    bool IsOpen() const { return _alive && !_updated; }
    // Holds the tween from `atTime` on.
    void Add(double atTime, std::shared_ptr<TweenNode> tween);
    void AddInterval(double seconds);
    double LastStart() const { return _lastStart; }
    // One loop: up to the end of the last tween or interval.
    double Length() const;
    float Elapsed() const;
    // Its own delay or loops changed: work the timeline out again.
    void TimingChanged() { _cached = false; }

    void Advance(float deltaTime) override;
    void Complete() override;
    void Kill() override;
    int KillTarget(const Object* target, bool complete) override;
    int LiveCount() const override;

private:
    struct Entry {
        double start;
        std::shared_ptr<TweenNode> tween;
        // The tween's delay and the seconds of all its loops, as of _epoch.
        double delay = 0;
        double span = 0;
        // How the tween was last shown (a copy of its own phase).
        TweenNode::Phase phase = TweenNode::Phase::Unreached;
    };
    bool IsEmpty() const { return _entries.empty() && _intervalEnd <= 0; }
    bool Backward(int loop) const { return Looping() == LoopType::Yoyo && loop % 2 == 1; }
    double ComputeLength() const;
    // Brings the cached length and spans up to date.
    void Refresh() {
        if (!_cached || _epoch != gHeldTimingEpoch) Recompute();
    }
    void Recompute();
    // Moves the clock to `time`; finishes the sequence when it reaches the end.
    void Goto(double time);
    // Shows every held tween at `position` of the given loop.
    void Seek(int loop, double position);
    void Show(Entry& e, double position) {
        const double time = position - e.start;
        if (time + kTimeEpsilon < e.delay) return;
        // Done and still past its end: showing it again would change nothing.
        if (e.phase == TweenNode::Phase::Done && time - e.delay + kTimeEpsilon >= e.span) return;
        TweenNode& t = *e.tween;
        if (!t.IsAlive()) return;
        t.Seek(time);
        e.phase = t.HeldPhase();
    }
    void End();
    // After a full Seek at `position`: the stretch around it where no entry
    // starts or ends, and the one entry playing there.
    void FindQuietStretch(int loop, double position);
    // A frame inside that stretch.
    void QuietStep();

    std::vector<Entry> _entries;
    double _intervalEnd = 0;
    double _lastStart = 0;
    double _length = 0;
    std::uint32_t _epoch = 0;
    bool _cached = false;
    int _loop = -1;  // the loop last shown
    // Inside [_quietFrom, _quietTo) of loop _quietLoop only _quietTween (at
    // _quietStart; none when null) can change, so a frame there shows just
    // that one.
    int _quietLoop = -1;
    TweenNode* _quietTween = nullptr;  // held by _entries
    double _quietStart = 0;
    // The clock times of that stretch (empty when from > to).
    double _quietClockFrom = 1;
    double _quietClockTo = 0;
    double _quietFrom = 0;
    double _quietTo = -1;
};

}  // namespace Engine::Detail
