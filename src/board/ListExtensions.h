#pragma once
// ListExtensions: the in-place shuffle shared by the board (the chain
// columns). One generator serves every call; it is seeded once, on first
// use, from the shared random generator (so --seed makes boards repeatable).

#include <utility>
#include <vector>

#include "engine/core/Random.h"

class ListExtensions {
public:
    // Fisher-Yates from the end of the list.
    template <typename T>
    static void Shuffle(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            const int k = Rng().Next(n);
            --n;
            std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
        }
    }

private:
    static Engine::RandomGenerator& Rng();
};
