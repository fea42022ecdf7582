#pragma once
// TweenHandle: the caller's grip on one tween made by a TweenManager. The
// settings chain (To(...).SetEase(...).SetDelay(...)) and are meant to be
// given right after creation. A handle to a finished or killed tween, an
// empty handle, or one that outlived its manager is safe: it does nothing
// and reads as inactive.

#include <functional>
#include <memory>
#include <utility>

#include "engine/tween/Ease.h"

namespace Engine {

class AnimationCurve;
class SequenceHandle;
class TweenManager;

namespace Detail {
class TweenNode;
}

// How a tween with several loops plays them. Values are stored in authored data.
enum class LoopType : int {
    Restart = 0,      // every loop plays from the start value to the end value
    Yoyo = 1,         // odd loops play back from the end to the start
    Incremental = 2,  // every loop goes on from where the previous one ended
};

class TweenHandle {
public:
    TweenHandle() = default;

    TweenHandle& SetEase(Ease ease, const EaseOptions& options = {});
    // The curve is copied; it is read at the progress from 0 to 1.
    TweenHandle& SetEase(const AnimationCurve& curve);
    // Seconds before the tween starts. Its start value is read when the delay
    // is over (not at creation), so a chain of tweens of one value works.
    TweenHandle& SetDelay(float seconds);
    // count is the number of plays; -1 loops until killed; 0 counts as 1.
    TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
    // The end value is an offset from the start value (added when it starts).
    TweenHandle& SetRelative(bool relative = true);
    // Rounds every written value (each component) to whole units.
    TweenHandle& SetSnapping(bool snapping);
    // Runs once, when the tween completes (not when it is killed).
    TweenHandle& OnComplete(std::function<void()> callback);

    // Stops the tween where it is; with complete, as Complete().
    void Kill(bool complete = false);
    // Jumps to the end values of its last loop (for endless loops: of the
    // loop in progress), runs OnComplete, and ends the tween.
    void Complete();

    // Not yet completed or killed.
    bool IsActive() const;
    // Active, past its delay, and changing its value.
    bool IsPlaying() const;
    // Seconds played since the delay ended, all loops together.
    float Elapsed() const;
    // Seconds of one loop.
    float Duration() const;

private:
    friend class TweenManager;
    friend class SequenceHandle;
    TweenHandle(std::weak_ptr<Detail::TweenNode> node, const TweenManager* manager)
        : _node(std::move(node)), _manager(manager) {}
    std::weak_ptr<Detail::TweenNode> _node;
    const TweenManager* _manager = nullptr;  // identity only
};

}  // namespace Engine
