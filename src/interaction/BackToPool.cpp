#include "src/interaction/BackToPool.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "src/board/Cell.h"
#include "src/board/ControlableLetter.h"
#include "src/game/LevelController.h"
#include "src/interaction/DragAndDrop.h"

void BackToPool::OnDrop(Engine::PointerEventData& eventData) {
    // The board is frozen while a finished puzzle waits for the next one: a
    // tile released now goes back to where it was lifted from, so the cell
    // counts of that puzzle stay as judged. Nor does a hidden board take drops.
    if (!LevelController::canChangeLetters || !Engine::CanvasGroup::InteractableOf(GetGameObject()))
        return;
    Engine::GameObject* dragged = eventData.pointerDrag.Get();
    if (!dragged) return;
    DragAndDrop* drag = dragged->GetComponent<DragAndDrop>();
    if (!drag) return;
    TakeBack(dragged->GetComponent<ControlableLetter>(), drag);
}

void BackToPool::OnDrop(ControlableLetter* letter, DragAndDrop* drag, bool /*regular*/) {
    if (!drag) return;
    TakeBack(letter, drag);
}

void BackToPool::TakeBack(ControlableLetter* letter, DragAndDrop* drag) {
    drag->SetBack(&GetTransform(), {0, 0, 0});
    if (!letter) return;
    letter->DropToPool(&GetTransform());
    if (Cell* cell = letter->Cell.Get()) cell->LetLetterOut();
    letter->ChangeOutLineState(ControlableLetter::OutLineState::None);
    letter->Cell = nullptr;
}

void BackToPool::OnDrop(ControlableLetter* letter, DragAndDrop* drag) {
    if (drag) drag->SetBack(&GetTransform(), {0, 0, 0});
    if (!letter) return;
    letter->Drop(&GetTransform(), {0, 0, 0});
    letter->ChangeOutLineState(ControlableLetter::OutLineState::None);
    letter->Cell = nullptr;
}

void BackToPool::Shuffle() {
    // Active tiles under the pool, in hierarchy order.
    std::vector<ControlableLetter*> tiles =
        GetGameObject().GetComponentsInChildren<ControlableLetter>();
    const int n = static_cast<int>(tiles.size());
    std::vector<int> used;
    for (int i = 0; i < n; ++i) {
        int r = Engine::Random::Range(n);
        if (r == i) r = checkExclude((i + 1) % n, used, n);
        used.push_back(r);
        tiles[static_cast<std::size_t>(i)]->GetTransform().SetSiblingIndex(r);
    }
}

int BackToPool::checkExclude(int i, const std::vector<int>& exclude, int size) {
    while (std::find(exclude.begin(), exclude.end(), i) != exclude.end()) i = (i + 1) % size;
    return i;
}
