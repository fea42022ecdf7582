#pragma once
// SequenceHandle: a timeline of tweens that play as one, made by
// TweenManager::CreateSequence. A sequence takes tweens only until its first
// update; a tween offered later is not taken and keeps playing on its own
// from the moment it was built. A sequence that holds nothing at its first
// update is dropped; its handle then does nothing.
//
// A held tween is driven by the sequence (its own delay and loops count inside
// it, endless loops play once); the frame loop no longer updates it. Killing
// or completing a held tween (by handle or by target) takes it out of the play
// while the rest goes on.

#include <functional>
#include <memory>
#include <utility>

#include "engine/tween/Tween.h"

namespace Engine {

class TweenManager;

namespace Detail {
class SequenceNode;
}

class SequenceHandle {
public:
    SequenceHandle() = default;

    // Places the tween after everything added so far.
    SequenceHandle& Append(const TweenHandle& tween);
    // Places the tween at the start of the last tween added (0 for the first).
    SequenceHandle& Join(const TweenHandle& tween);
    // Places the tween at `atTime` seconds into the sequence.
    SequenceHandle& Insert(float atTime, const TweenHandle& tween);
    // Adds empty time after everything added so far.
    SequenceHandle& AppendInterval(float seconds);

    SequenceHandle& SetDelay(float seconds);
    // count as for tweens. Yoyo plays odd loops backwards; Incremental plays
    // like Restart (a timeline has no single value to add up).
    SequenceHandle& SetLoops(int count, LoopType type = LoopType::Restart);
    // Runs once, after the held tweens' own callbacks, when the sequence completes.
    SequenceHandle& OnComplete(std::function<void()> callback);

    // Stops the sequence and every tween it holds where they are; with
    // complete, as Complete().
    void Kill(bool complete = false);
    // Jumps every held tween to its end values (each runs its OnComplete if it
    // had not), then runs the sequence's own OnComplete and ends it.
    void Complete();

    bool IsActive() const;
    // Seconds played since the delay ended, all loops together.
    float Elapsed() const;
    // Seconds of one loop, from what it holds now.
    float Duration() const;

private:
    friend class TweenManager;
    SequenceHandle(std::weak_ptr<Detail::SequenceNode> node, const TweenManager* manager)
        : _node(std::move(node)), _manager(manager) {}
    // The tween's node when this sequence may take it now, else null.
    std::shared_ptr<Detail::TweenNode> Takeable(const TweenHandle& tween) const;
    std::weak_ptr<Detail::SequenceNode> _node;
    const TweenManager* _manager = nullptr;  // identity only
};

}  // namespace Engine
