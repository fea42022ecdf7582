#pragma once
// Inside the tween layer: the node behind a SequenceHandle. It holds tweens at
// times on its timeline and drives them from its own clock. Not for use
// outside engine/tween.

#include <memory>
#include <vector>

#include "engine/tween/TweenNode.h"

namespace Engine::Detail {

// Held tweens at their start times, shown from the sequence's own clock.
class SequenceNode final : public Node {
public:
    explicit SequenceNode(const TweenManager& manager) : Node(manager) {}

    // Takes additions until its first update (or its end).
    bool IsOpen() const { return _alive && !_updated; }
    // Holds the tween from `atTime` on.
    void Add(double atTime, std::shared_ptr<TweenNode> tween);
    void AddInterval(double seconds);
    double LastStart() const { return _lastStart; }
    // One loop: up to the end of the last tween or interval.
    double Length() const;
    float Elapsed() const;

    void Advance(float deltaTime) override;
    void Complete() override;
    void Kill() override;

private:
    struct Entry {
        double start;
        std::shared_ptr<TweenNode> tween;
    };
    bool IsEmpty() const { return _entries.empty() && _intervalEnd <= 0; }
    bool Backward(int loop) const { return _loopType == LoopType::Yoyo && loop % 2 == 1; }
    // Moves the clock to `time`; finishes the sequence when it reaches the end.
    void Goto(double time);
    // Shows every held tween at `position` of the given loop.
    void Seek(int loop, double position);
    void End();

    std::vector<Entry> _entries;
    double _intervalEnd = 0;
    double _lastStart = 0;
    int _loop = -1;  // the loop last shown
};

}  // namespace Engine::Detail
