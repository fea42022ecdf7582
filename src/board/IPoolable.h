#pragma once
// The vocabulary of pooled board units: their kinds (UnitType) and the
// interface every pooled unit implements (IPoolable).

#include <cstdint>

namespace Engine {
class Transform;
}

enum class UnitType : std::int32_t {
    Cell = 0,         // letter cell of Default and WithoutEmoji puzzles
    ReverseCell = 1,  // letter cell of Reverse puzzles
    WordCell = 2,     // word cell of SelectEmoji puzzles
};

class IPoolable {
public:
    virtual ~IPoolable() = default;
    // Which idle list of the pool the unit belongs to.
    virtual UnitType Type() const = 0;
    // The unit's own node, which the pool re-parents and scales.
    virtual Engine::Transform* Transform() const = 0;
    // Handed back to the pool.
    virtual void Off() = 0;
    // Handed out by the pool, reused or freshly cloned.
    virtual void Reset() = 0;
};
