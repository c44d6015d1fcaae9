#include "sdk/PluginBuffer.h"

#include <atomic>
#include <limits>
#include <new>
#include <stdexcept>

namespace {

// Capacity of a fresh string block.
constexpr std::uint64_t kMinStringCapacity = 2560;

// Live blocks of this module. Atomic because a plug-in may hand its own data to its own threads.
std::atomic<unsigned> g_liveBlocks{0};

// The free routine of this module: internal linkage, so each module that compiles the SDK has
// its own, bound to its own allocator.
void freeThisModulesBlock(void *block) {
    g_liveBlocks.fetch_sub(1, std::memory_order_relaxed);
    ::operator delete(block);
}

CPluginBuffer *allocateBlock(std::uint64_t payloadBytes, std::uint64_t capacity) {
    if (capacity > std::numeric_limits<std::uint32_t>::max() ||
        payloadBytes > std::numeric_limits<std::size_t>::max() - sizeof(CPluginBuffer))
        throw std::length_error("plug-in block too large");
    void *memory = ::operator new(sizeof(CPluginBuffer) + static_cast<std::size_t>(payloadBytes));
    g_liveBlocks.fetch_add(1, std::memory_order_relaxed);
    auto *block = static_cast<CPluginBuffer *>(memory);
    block->freeBlock = &freeThisModulesBlock;
    block->length = 0;
    block->capacity = static_cast<std::uint32_t>(capacity);
    block->refs = 1;
    return block;
}

}  // namespace

CPluginBuffer *CPluginBuffer::allocate(unsigned n) {
    const std::uint64_t capacity = n < kMinStringCapacity ? kMinStringCapacity : std::uint64_t(n) + 1;
    return allocateBlock(capacity, capacity);
}

CPluginBuffer *CPluginBuffer::allocateExact(unsigned n) {
    return n == 0 ? nullptr : allocateBlock(n, n);
}

CPluginBuffer *CPluginBuffer::allocateElements(unsigned n, std::size_t elementSize) {
    if (n == 0)
        return nullptr;
    if (elementSize != 0 && n > std::numeric_limits<std::uint64_t>::max() / elementSize)
        throw std::length_error("plug-in array too large");
    return allocateBlock(std::uint64_t(n) * elementSize, n);
}

int CPluginBuffer::release(CPluginBuffer *block) {
    if (!block)
        return 0;
    const int count = --block->refs;
    if (count == 0 && block->freeBlock)
        block->freeBlock(block);
    return count;
}

CPluginBuffer::FreeCallback CPluginBuffer::moduleFreeCallback() {
    return &freeThisModulesBlock;
}

unsigned CPluginBuffer::liveBlocks() {
    return g_liveBlocks.load(std::memory_order_relaxed);
}
