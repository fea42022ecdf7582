#pragma once
// TweenManager: makes, owns and plays tweens and sequences. The game uses
// Default(), which the frame loop updates once per frame (after routines);
// tests make their own.
//
// Timing: a tween's clock starts when it is made, so the first Update after
// that advances it by that frame's delta. Its start value is read when its
// delay is over. A tween ends on the first update whose time reaches its
// length; the end values are then written exactly.
//
// Targets: a tween's target is any Object (or none). When the target is
// destroyed, the tween dies at its next update without calling its setter.
//
// Making, killing and completing tweens from inside a setter or a callback
// during Update is safe; tweens made there first move on the next Update.

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenNode.h"

namespace Engine {

class Object;

class TweenManager {
public:
    static TweenManager& Default();

    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Tweens the value behind get/set to `end` over `duration` seconds.
    TweenHandle To(Object* target, std::function<float()> get, std::function<void(float)> set,
                   float end, float duration);
    TweenHandle To(Object* target, std::function<Vec2()> get, std::function<void(Vec2)> set,
                   Vec2 end, float duration);
    TweenHandle To(Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set,
                   Vec3 end, float duration);
    TweenHandle To(Object* target, std::function<Color()> get, std::function<void(Color)> set,
                   Color end, float duration);
    // The same for any getter and setter (lambdas, say), stored as they are:
    // no std::function around them, so a tween of captured pointers is one
    // small allocation.
    template <typename Get, typename Set, typename T = std::invoke_result_t<Get&>>
    requires(std::same_as<T, float> || std::same_as<T, Vec2> || std::same_as<T, Vec3> ||
             std::same_as<T, Color>) &&
        std::invocable<Set&, T> TweenHandle
        To(Object* target, Get get, Set set, std::type_identity_t<T> end, float duration) {
        using Node = Detail::ValueTween<T, Get, Set>;
        return Adopt(std::allocate_shared<Node>(BlockPool::Allocator<Node>(), target,
                                                std::move(get), std::move(set), end, duration));
    }

    SequenceHandle CreateSequence();

    // One frame: advances every tween and sequence that plays on its own.
    void Update(float deltaTime);

    // Every tween of the target, held ones included; returns how many.
    int Kill(const Object* target, bool complete = false);
    int Complete(const Object* target) { return Kill(target, true); }
    // Every tween and sequence; returns how many.
    int KillAll(bool complete = false);

    // Live tweens (held ones too) and sequences.
    int ActiveCount() const;

private:
    template <typename T>
    TweenHandle Make(Object* target, std::function<T()> get, std::function<void(T)> set, T end,
                     float duration);
    TweenHandle Adopt(std::shared_ptr<Detail::TweenNode> node);
    // Drops dead nodes, and tweens a sequence now holds (it owns and drives
    // them); only when an update saw such a node.
    void Compact();

    // Free-playing tweens and sequences in creation order (and, until the
    // next compaction, tweens just taken by a sequence).
    std::vector<std::shared_ptr<Detail::Node>> _nodes;
    // Nonzero while nodes are being walked; dead nodes are only dropped at 0.
    int _walking = 0;
    bool _stale = false;  // _nodes holds dead or held nodes
};

}  // namespace Engine
