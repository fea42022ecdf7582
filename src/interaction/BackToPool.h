#pragma once
// BackToPool: sits on the answer pool node. For now it re-orders the pool's
// tiles at random when a board is built (the drop zone comes with the drag
// work).

#include <vector>

#include "engine/scene/Component.h"

class BackToPool : public Engine::Component {
public:
    // Each tile in turn moves to a random sibling position, never its own.
    void Shuffle();
    // The first index from i on (modulo size) that is not excluded.
    static int checkExclude(int i, const std::vector<int>& exclude, int size);
};
