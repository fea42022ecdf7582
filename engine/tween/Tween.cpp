/*
 * Settings, commands and queries on a tween go to its node through a weak pointer. Setters return
 * the handle even when the node is gone, so a chain runs to its end without effect, and queries
 * then give false or zero.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenNode.h"

namespace Engine {

// Every operation holds the node for its whole length: a callback it runs
// may make the manager drop the node.

TweenHandle& TweenHandle::SetEase(Ease ease, const EaseOptions& options) {
    // The last SetEase wins: this one drops a curve given earlier.
    if (auto node = _node.lock()) node->SetEase(ease, options);
    return *this;
}

TweenHandle& TweenHandle::SetEase(const AnimationCurve& curve) {
    if (auto node = _node.lock()) node->SetEase(curve);
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // On a held tween this also makes its sequence work out its timeline again.
    if (auto node = _node.lock()) node->SetDelay(seconds);
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
    if (auto node = _node.lock()) node->SetLoops(count, type);
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
    if (auto node = _node.lock()) node->SetRelative(relative);
    return *this;
}

TweenHandle& TweenHandle::SetSnapping(bool snapping) {
    if (auto node = _node.lock()) node->SetSnapping(snapping);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    // A tween that has ended takes no callback, so whatever the callback captured is not kept by a
    // dead node.
    if (auto node = _node.lock(); node && node->IsAlive()) node->SetOnComplete(std::move(callback));
    return *this;
}

void TweenHandle::Kill(bool complete) {
    auto node = _node.lock();
    if (!node) return;
    if (complete) {
        node->Complete();
    } else {
        node->Kill();
    }
}

void TweenHandle::Complete() {
    if (auto node = _node.lock()) node->Complete();
}

bool TweenHandle::IsActive() const {
    auto node = _node.lock();
    // A dead node can still be locked until its owner drops it, so both tests are needed.
    return node && node->IsAlive();
}

bool TweenHandle::IsPlaying() const {
    auto node = _node.lock();
    return node && node->IsPlaying();
}

float TweenHandle::Elapsed() const {
    auto node = _node.lock();
    return node ? node->Elapsed() : 0.0f;
}

float TweenHandle::Duration() const {
    auto node = _node.lock();
    return node ? node->Duration() : 0.0f;
}

}  // namespace Engine
