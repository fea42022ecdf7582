/*
 * A click starts a routine that plays one animation, waits _waitTime seconds and plays another;
 * the animator is looked up again after the wait, as it may be gone by then.
 */
#include "src/interaction/ClckAnimHandler.h"

#include "engine/scene/Authored.h"
#include "src/effects/TweenAppendSequence.h"

void ClckAnimHandler::OnPointerClick(Engine::PointerEventData& /*eventData*/) {
    StartRoutine(Wait());
}

Engine::Routine ClckAnimHandler::Wait() {
    if (auto* animator = Engine::Authored(_animator, *this, "_animator"))
        animator->PlayAnim(OnClickAnimIndex);
    co_await Engine::WaitSeconds(_waitTime);
    if (auto* animator = Engine::Authored(_animator, *this, "_animator"))
        animator->PlayAnim(OnAfterTpIndex);
}

std::vector<std::string> ClckAnimHandler::UnwiredParts() const {
    return Engine::Unwired({{"_animator", _animator}});
}
