#include "engine/core/BlockPool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define WORDCHAT_HEAP_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WORDCHAT_HEAP_BLOCKS 1
#endif
#endif

namespace Engine::BlockPool {

#ifdef WORDCHAT_HEAP_BLOCKS

void* Allocate(std::size_t size) {
    return ::operator new(size);
}
void Free(void* block, std::size_t size) noexcept {
    ::operator delete(block, size);
}

#else

namespace {

constexpr std::size_t kGrain = 16;  // also the alignment of every block
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kChunkBytes = 16 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

// Never destroyed: objects may still be freed while statics are torn down.
FreeBlock** FreeLists() {
    static FreeBlock** lists = new FreeBlock* [kLargest / kGrain] {};
    return lists;
}

std::size_t ClassOf(std::size_t size) {
    return (size - 1) / kGrain;
}

FreeBlock* Refill(std::size_t sizeClass) {
    const std::size_t blockSize = (sizeClass + 1) * kGrain;
    std::size_t count = kChunkBytes / blockSize;
    if (count < 8) count = 8;
    auto* chunk = static_cast<char*>(::operator new(count* blockSize));
    FreeBlock* head = nullptr;
    for (std::size_t i = count; i-- > 0;) {
        auto* block = reinterpret_cast<FreeBlock*>(chunk + i * blockSize);
        block->next = head;
        head = block;
    }
    return head;
}

}  // namespace

void* Allocate(std::size_t size) {
    if (size == 0 || size > kLargest) return ::operator new(size);
    FreeBlock*& head = FreeLists()[ClassOf(size)];
    if (!head) head = Refill(ClassOf(size));
    FreeBlock* block = head;
    head = block->next;
    return block;
}

void Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0 || size > kLargest) {
        ::operator delete(block, size);
        return;
    }
    FreeBlock*& head = FreeLists()[ClassOf(size)];
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = head;
    head = freed;
}

#endif

}  // namespace Engine::BlockPool
