#include "src/interaction/BackToPool.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "src/board/ControlableLetter.h"

void BackToPool::Shuffle() {
    // Active tiles under the pool, in hierarchy order.
    std::vector<ControlableLetter*> tiles = GetGameObject().GetComponentsInChildren<ControlableLetter>();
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
