/*
 * The first call draws one value from the shared generator; later calls draw none.
 */
#include "src/board/ListExtensions.h"

Engine::RandomGenerator& ListExtensions::Rng() {
    static Engine::RandomGenerator rng(Engine::Random::Shared().NextBits());
    return rng;
}
