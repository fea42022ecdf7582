#include "src/interaction/DragAndDropAnimControll.h"

#include "src/effects/TweenAppendSequence.h"

void DragAndDropAnimControll::OnBeginDrag(Engine::PointerEventData& /*eventData*/) {
    if (auto* animator = _animator.Get()) animator->PlayAnim(_animOnStartDragIndex);
}

void DragAndDropAnimControll::OnEndDrag(Engine::PointerEventData& /*eventData*/) {
    if (auto* animator = _animator.Get()) animator->PlayAnim(_animOnEndDrag);
}
