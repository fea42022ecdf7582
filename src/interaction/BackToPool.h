#pragma once
// BackToPool: sits on the answer pool node. It takes released tiles back
// into the pool (emptying the cell they came from), takes tiles sent back
// by a swap or a tap, and re-orders the pool's tiles at random when a board
// is built.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/PointerEvents.h"

class ControlableLetter;
class DragAndDrop;

class BackToPool : public Engine::Component, public Engine::IDropHandler {
public:
    // A dragged tile released over the pool.
    void OnDrop(Engine::PointerEventData& eventData) override;
    // From a swap: the cell the tile left already holds another one and is
    // not told.
    void OnDrop(ControlableLetter* letter, DragAndDrop* drag);
    // From a tap: the cell the tile left is emptied. `regular` changes nothing.
    void OnDrop(ControlableLetter* letter, DragAndDrop* drag, bool regular);

    // Each tile in turn moves to a random sibling position, never its own.
    void Shuffle();
    // The first index from i on (modulo size) that is not excluded.
    static int checkExclude(int i, const std::vector<int>& exclude, int size);

private:
    void TakeBack(ControlableLetter* letter, DragAndDrop* drag);
};
