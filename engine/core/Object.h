#pragma once
// Base of everything a Ref<T> can point at: scene objects and components.
// An object is "alive" until it is destroyed; destruction is announced at once
// (MarkDestroyed) even when the memory is freed later, so Refs read none.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <new>

#include "engine/core/BlockPool.h"

namespace Engine {

namespace Detail {
// Shared between an object and the Refs to it; outlives the object. Counted
// by hand: everything that holds one runs on the frame loop's thread.
struct Life {
    std::uint32_t holders = 1;
    bool alive = true;

    static Life* Make() { return ::new (BlockPool::Allocate(sizeof(Life))) Life; }
    void Hold() { ++holders; }
    void Release() {
        if (--holders == 0) BlockPool::Free(this, sizeof(Life));
    }
};
}  // namespace Detail

class Object {
public:
    Object() : _life(Detail::Life::Make()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() {
        _life->alive = false;
        _life->Release();
    }

    bool IsAlive() const { return _life->alive; }

    // Objects and components come and go by the hundred with every board:
    // their memory is recycled (a new object is still a new object).
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
        BlockPool::Free(block, size);
    }
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* block, std::size_t, std::align_val_t align) noexcept {
        ::operator delete(block, align);
    }

protected:
    // Refs read none from here on; the object itself may live a little longer.
    void MarkDestroyed() { _life->alive = false; }

private:
    template <typename T>
    friend class Ref;
    Detail::Life* _life;
};

}  // namespace Engine
