#pragma once
// BlockPool: recycles the memory of the small blocks that the scene makes and
// frees by the hundred with every board (objects, components, their life
// records, their lists): a free list per block size, carved from chunks that
// are kept for the whole run. Only memory is reused; every object made in it
// is a new object. Only the frame loop's thread may use it; memory once
// taken is kept for reuse, not given back. Under AddressSanitizer the blocks
// come from the heap one by one, so that a use after free is still caught.

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define WORDCHAT_HEAP_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WORDCHAT_HEAP_BLOCKS 1
#endif
#endif

namespace Engine::BlockPool {

namespace Detail {
struct FreeBlock {
    FreeBlock* next;
};
inline constexpr std::size_t kGrain = 16;  // also the alignment of every block
inline constexpr std::size_t kLargest = 1024;
// By size class; zero before first use and never torn down (objects may
// still be freed while statics are).
inline FreeBlock* freeLists[kLargest / kGrain];
void* AllocateSlow(std::size_t size);
void FreeLarge(void* block, std::size_t size) noexcept;
}  // namespace Detail

inline void* Allocate(std::size_t size) {
#ifndef WORDCHAT_HEAP_BLOCKS
    // size - 1 wraps for 0, which goes to the heap.
    if (size - 1 < Detail::kLargest) {
        Detail::FreeBlock*& head = Detail::freeLists[(size - 1) / Detail::kGrain];
        if (Detail::FreeBlock* block = head) {
            head = block->next;
            return block;
        }
    }
#endif
    return Detail::AllocateSlow(size);
}

// size: as given to Allocate.
inline void Free(void* block, std::size_t size) noexcept {
#ifndef WORDCHAT_HEAP_BLOCKS
    if (block && size - 1 < Detail::kLargest) {
        Detail::FreeBlock*& head = Detail::freeLists[(size - 1) / Detail::kGrain];
        auto* freed = static_cast<Detail::FreeBlock*>(block);
        freed->next = head;
        head = freed;
        return;
    }
#endif
    Detail::FreeLarge(block, size);
}

// For the containers that come and go with each object (its children, its
// components).
template <typename T>
struct Allocator {
    static_assert(alignof(T) <= Detail::kGrain, "blocks are aligned to 16 bytes");
    using value_type = T;
    Allocator() = default;
    template <typename U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) noexcept { Free(block, n * sizeof(T)); }
    friend bool operator==(const Allocator&, const Allocator&) { return true; }
};

}  // namespace Engine::BlockPool
