#include "engine/core/BlockPool.h"

#include <new>

namespace Engine::BlockPool::Detail {

void* AllocateSlow(std::size_t size) {
#ifndef WORDCHAT_HEAP_BLOCKS
    constexpr std::size_t kChunkBytes = 16 * 1024;
    if (size - 1 < kLargest) {
        // An empty list: carve a chunk into blocks of this class.
        const std::size_t sizeClass = (size - 1) / kGrain;
        const std::size_t blockSize = (sizeClass + 1) * kGrain;
        std::size_t count = kChunkBytes / blockSize;
        if (count < 8) count = 8;
        auto* chunk = static_cast<char*>(::operator new(count* blockSize));
        FreeBlock* head = nullptr;
        for (std::size_t i = count; i-- > 1;) {
            auto* block = reinterpret_cast<FreeBlock*>(chunk + i * blockSize);
            block->next = head;
            head = block;
        }
        freeLists[sizeClass] = head;
        return chunk;
    }
#endif
    return ::operator new(size);
}

// Unsized: the fuzz build's clang has no sized global delete unless asked.
void FreeLarge(void* block, std::size_t) noexcept {
    ::operator delete(block);
}

}  // namespace Engine::BlockPool::Detail
