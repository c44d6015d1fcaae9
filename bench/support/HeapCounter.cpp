// The allocation functions of the C library, wrapped to count live bytes and their peak. The
// wrappers call the library's own entry points, so blocks keep their layout and every block,
// wherever it was allocated, can be measured and freed here.

#include "HeapCounter.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>

extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *block, std::size_t size);
void *__libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void *block);
}

namespace {

std::atomic<std::size_t> g_inUse{0};  // usable bytes of the live blocks
std::atomic<std::size_t> g_peak{0};   // the most g_inUse reached since the last mark

void counted(void *block) {
    if (!block)
        return;
    const std::size_t now = g_inUse.fetch_add(malloc_usable_size(block), std::memory_order_relaxed) +
                            malloc_usable_size(block);
    std::size_t peak = g_peak.load(std::memory_order_relaxed);
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

void uncounted(void *block) {
    if (block)
        g_inUse.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
}

}  // namespace

extern "C" {

void *malloc(std::size_t size) {
    void *block = __libc_malloc(size);
    counted(block);
    return block;
}

void *calloc(std::size_t count, std::size_t size) {
    void *block = __libc_calloc(count, size);
    counted(block);
    return block;
}

void *realloc(void *block, std::size_t size) {
    const std::size_t before = block ? malloc_usable_size(block) : 0;
    void *moved = __libc_realloc(block, size);
    if (moved || size == 0) {
        g_inUse.fetch_sub(before, std::memory_order_relaxed);
        counted(moved);
    }
    return moved;
}

void free(void *block) {
    uncounted(block);
    __libc_free(block);
}

void *memalign(std::size_t alignment, std::size_t size) {
    void *block = __libc_memalign(alignment, size);
    counted(block);
    return block;
}

void *aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }

int posix_memalign(void **out, std::size_t alignment, std::size_t size) {
    void *block = __libc_memalign(alignment, size);
    if (!block)
        return ENOMEM;
    counted(block);
    *out = block;
    return 0;
}

}  // extern "C"

namespace kvt::bench {

std::size_t heapBytesInUse() { return g_inUse.load(std::memory_order_relaxed); }
std::size_t heapPeakBytes() { return g_peak.load(std::memory_order_relaxed); }
void markHeapPeak() { g_peak.store(g_inUse.load(std::memory_order_relaxed), std::memory_order_relaxed); }

}  // namespace kvt::bench
