#pragma once
// BlockPool: recycles the memory of the small blocks that the scene makes and
// frees by the hundred with every board (objects, components, their life
// records): a free list per block size, carved from chunks that are kept for
// the whole run. Only memory is reused; every object made in it is a new
// object. Under AddressSanitizer the blocks come from the heap one by one,
// so that a use after free is still caught.

#include <cstddef>

namespace Engine::BlockPool {

void* Allocate(std::size_t size);
// size: as given to Allocate.
void Free(void* block, std::size_t size) noexcept;

// For the containers that come and go with each object (its children, its
// components).
template <typename T>
struct Allocator {
    static_assert(alignof(T) <= 16, "blocks are aligned to 16 bytes");
    using value_type = T;
    Allocator() = default;
    template <typename U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) noexcept { Free(block, n * sizeof(T)); }
    friend bool operator==(const Allocator&, const Allocator&) { return true; }
};

}  // namespace Engine::BlockPool
