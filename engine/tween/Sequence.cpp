/*
 * Each call is passed on to a timeline node held only weakly, so a handle whose node is gone does
 * nothing and reads as zero or inactive. The ways of adding a tween all go through Takeable and
 * differ only in the start time given to Add. Additions need an open node, while delay and loops
 * may still change later.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/SequenceNode.h"

namespace Engine {

std::shared_ptr<Detail::TweenNode> SequenceHandle::Takeable(const TweenHandle& tween) const {
    auto sequence = _node.lock();
    auto node = tween._node.lock();
    if (!sequence || !node || !sequence->IsOpen() || !node->CanBeHeld()) return nullptr;
    // Both handles must come from the same manager; the pointers are compared, not followed.
    if (tween._manager != _manager) return nullptr;
    return node;
}

SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) {
    if (auto node = Takeable(tween)) {
        auto sequence = _node.lock();
        // After a 2 s tween at 0 and a 1 s interval, Length() is 3, so this tween starts at 3.
        sequence->Add(sequence->Length(), std::move(node));
    }
    return *this;
}

SequenceHandle& SequenceHandle::Join(const TweenHandle& tween) {
    if (auto node = Takeable(tween)) {
        auto sequence = _node.lock();
        // An interval does not move LastStart(): after a tween at 0 and an interval, a joined
        // tween still starts at 0.
        sequence->Add(sequence->LastStart(), std::move(node));
    }
    return *this;
}

SequenceHandle& SequenceHandle::Insert(float atTime, const TweenHandle& tween) {
    if (auto node = Takeable(tween)) _node.lock()->Add(atTime, std::move(node));
    return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    if (auto sequence = _node.lock(); sequence && sequence->IsOpen())
        sequence->AddInterval(seconds);
    return *this;
}

SequenceHandle& SequenceHandle::SetDelay(float seconds) {
    if (auto sequence = _node.lock()) {
        sequence->SetDelay(seconds);
        // SetDelay bumps the shared timing epoch only for a held node, so the sequence's own cache
        // is dropped here; otherwise the next frame could use clock times worked out with the old
        // delay.
        sequence->TimingChanged();
    }
    return *this;
}

SequenceHandle& SequenceHandle::SetLoops(int count, LoopType type) {
    if (auto sequence = _node.lock()) {
        sequence->SetLoops(count, type);
        sequence->TimingChanged();
    }
    return *this;
}

SequenceHandle& SequenceHandle::OnComplete(std::function<void()> callback) {
    if (auto sequence = _node.lock(); sequence && sequence->IsAlive()) {
        sequence->SetOnComplete(std::move(callback));
    }
    return *this;
}

void SequenceHandle::Kill(bool complete) {
    auto sequence = _node.lock();
    if (!sequence) return;
    if (complete) {
        sequence->Complete();
    } else {
        sequence->Kill();
    }
}

void SequenceHandle::Complete() {
    if (auto sequence = _node.lock()) sequence->Complete();
}

bool SequenceHandle::IsActive() const {
    auto sequence = _node.lock();
    return sequence && sequence->IsAlive();
}

float SequenceHandle::Elapsed() const {
    auto sequence = _node.lock();
    return sequence ? sequence->Elapsed() : 0.0f;
}

float SequenceHandle::Duration() const {
    auto sequence = _node.lock();
    // Held delays and loops count: a 2 s tween at 1 with delay 0.5 and two loops ends at 5.5. The
    // sequence's own delay is left out.
    return sequence ? static_cast<float>(sequence->Length()) : 0.0f;
}

}  // namespace Engine
