#include "src/interaction/ClckAnimHandler.h"

#include "src/effects/TweenAppendSequence.h"

void ClckAnimHandler::OnPointerClick(Engine::PointerEventData& /*eventData*/) {
    StartRoutine(Wait());
}

Engine::Routine ClckAnimHandler::Wait() {
    if (auto* animator = _animator.Get()) animator->PlayAnim(OnClickAnimIndex);
    co_await Engine::WaitSeconds(_waitTime);
    if (auto* animator = _animator.Get()) animator->PlayAnim(OnAfterTpIndex);
}
