/*
 * Creates tween and sequence nodes, owns them in one list and advances them each frame. New nodes
 * are appended and answered with a weak handle. Update, Kill and KillAll walk by index up to the
 * count at entry, while _walking keeps Compact from erasing, so callbacks may add or kill nodes
 * during a walk. Tweens taken by a sequence are skipped and later dropped from the list, as the
 * sequence shares their ownership and drives them.
 */
#include "engine/tween/TweenManager.h"

#include <cassert>

#include "engine/tween/SequenceNode.h"
#include "engine/tween/TweenNode.h"

namespace Engine {

TweenManager& TweenManager::Default() {
    static TweenManager manager;
    return manager;
}

TweenManager::TweenManager() = default;

// Handles only hold weak pointers, so they read as dead once the nodes go.
TweenManager::~TweenManager() = default;

TweenHandle TweenManager::Adopt(std::shared_ptr<Detail::TweenNode> node) {
    // The handle is made first because the next line moves the pointer away.
    TweenHandle handle(node, this);
    _nodes.push_back(std::move(node));
    return handle;
}

template <typename T>
TweenHandle TweenManager::Make(Object* target, std::function<T()> get, std::function<void(T)> set,
                               T end, float duration) {
    // An empty std::function fails only when it is called, far from the caller that passed it.
    assert(get && set && "a tween needs a getter and a setter");
    using Node = Detail::ValueTween<T, std::function<T()>, std::function<void(T)>>;
    return Adopt(std::allocate_shared<Node>(BlockPool::Allocator<Node>(), target, std::move(get),
                                            std::move(set), end, duration));
}

TweenHandle TweenManager::To(Object* target, std::function<float()> get,
                             std::function<void(float)> set, float end, float duration) {
    return Make(target, std::move(get), std::move(set), end, duration);
}

TweenHandle TweenManager::To(Object* target, std::function<Vec2()> get,
                             std::function<void(Vec2)> set, Vec2 end, float duration) {
    return Make(target, std::move(get), std::move(set), end, duration);
}

TweenHandle TweenManager::To(Object* target, std::function<Vec3()> get,
                             std::function<void(Vec3)> set, Vec3 end, float duration) {
    return Make(target, std::move(get), std::move(set), end, duration);
}

TweenHandle TweenManager::To(Object* target, std::function<Color()> get,
                             std::function<void(Color)> set, Color end, float duration) {
    return Make(target, std::move(get), std::move(set), end, duration);
}

SequenceHandle TweenManager::CreateSequence() {
    auto node =
        std::allocate_shared<Detail::SequenceNode>(BlockPool::Allocator<Detail::SequenceNode>());
    SequenceHandle handle(node, this);
    _nodes.push_back(std::move(node));
    return handle;
}

void TweenManager::Update(float deltaTime) {
    // A counter rather than a flag, since walks nest: a callback may call KillAll, whose Compact
    // then returns early and leaves the erasing to this Update.
    ++_walking;
    // Nodes made during the walk are appended and wait for the next Update.
    const std::size_t count = _nodes.size();
    bool stale = false;
    for (std::size_t i = 0; i < count; ++i) {
        // Fetched anew at each step: a callback that adds a node may reallocate the vector, though
        // the nodes themselves stay put.
        Detail::Node* node = _nodes[i].get();
        if (node->IsAlive() && !node->IsHeld()) node->Advance(deltaTime);
        // Tested again because Advance may have ended the node, or a callback may have put it into
        // a sequence.
        if (!node->IsAlive() || node->IsHeld()) stale = true;
    }
    --_walking;
    // Only ever raised here, so a mark set by a nested Kill is not lost.
    if (stale) _stale = true;
    Compact();
}

int TweenManager::Kill(const Object* target, bool complete) {
    // Tweens can be made without a target; null is not a way to select them.
    if (!target) return 0;
    ++_walking;
    int killed = 0;
    const std::size_t count = _nodes.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A sequence returns the number of matching tweens it holds, so one step can add more than
        // 1.
        Detail::Node* node = _nodes[i].get();
        // Held tweens are reached through their sequence.
        if (node->IsAlive() && !node->IsHeld()) killed += node->KillTarget(target, complete);
    }
    --_walking;
    // Nothing is erased here; the dead nodes stay listed until the next Update or KillAll.
    _stale = true;
    return killed;
}

int TweenManager::KillAll(bool complete) {
    ++_walking;
    int killed = 0;
    const std::size_t count = _nodes.size();
    for (std::size_t i = 0; i < count; ++i) {
        Detail::Node* node = _nodes[i].get();
        // Held tweens go with their sequence.
        if (!node->IsAlive() || node->IsHeld()) continue;
        // A sequence counts as one: with three live held tweens it adds 1 here but 4 to
        // ActiveCount.
        ++killed;
        if (complete) {
            node->Complete();
        } else {
            node->Kill();
        }
    }
    --_walking;
    _stale = true;
    Compact();
    return killed;
}

int TweenManager::ActiveCount() const {
    int count = 0;
    // A held tween may still be listed until compaction; counting it here as well as through its
    // sequence would count it twice.
    for (const auto& node : _nodes) count += node->IsHeld() ? 0 : node->LiveCount();
    return count;
}

void TweenManager::Compact() {
    // Erasing inside an outer walk would shift its indices and could free the node whose method is
    // still running.
    if (_walking > 0 || !_stale) return;
    _stale = false;
    std::erase_if(_nodes, [](const std::shared_ptr<Detail::Node>& node) {
        return !node->IsAlive() || node->IsHeld();
    });
}

}  // namespace Engine
