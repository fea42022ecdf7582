/*
 * Passes the two drag events on to one shared animator, each with its own authored index. When
 * Authored yields no animator, the event goes by without an animation.
 */
#include "src/interaction/DragAndDropAnimControll.h"

#include "engine/scene/Authored.h"
#include "src/effects/TweenAppendSequence.h"

void DragAndDropAnimControll::OnBeginDrag(Engine::PointerEventData& /*eventData*/) {
    if (auto* animator = Engine::Authored(_animator, *this, "_animator"))
        animator->PlayAnim(_animOnStartDragIndex);
}

void DragAndDropAnimControll::OnEndDrag(Engine::PointerEventData& /*eventData*/) {
    if (auto* animator = Engine::Authored(_animator, *this, "_animator"))
        animator->PlayAnim(_animOnEndDrag);
}

std::vector<std::string> DragAndDropAnimControll::UnwiredParts() const {
    return Engine::Unwired({{"_animator", _animator}});
}
