#include "tools/HeapPages.h"

#include <cstdint>
#include <cstdlib>  // defines __GLIBC__ with the C library's

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

void useLargePagesForTheHeap() {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    constexpr std::size_t kLargePage = std::size_t(2) << 20;
    constexpr std::size_t kReserve = std::size_t(1) << 30;
    // Blocks up to 32 MB come from the heap as well (the default moves that limit as blocks are
    // freed; setting the reserve below would fix it at 128 KB instead).
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    // Every growth of the heap takes this much address space at once; memory is only used as it
    // is touched.
    mallopt(M_TOP_PAD, int(kReserve));
    // A block beyond what the heap holds makes it grow by the reserve now.
    void *probe = std::malloc(kLargePage);
    if (!probe)
        return;
    std::free(probe);
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const auto from = (reinterpret_cast<std::uintptr_t>(probe) + kLargePage - 1) & ~(kLargePage - 1);
    if (end > from + kLargePage)
        madvise(reinterpret_cast<void *>(from), (end - from) & ~(kLargePage - 1), MADV_HUGEPAGE);
#endif
}
