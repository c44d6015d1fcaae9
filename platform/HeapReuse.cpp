#include "platform/HeapReuse.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>  // defines __GLIBC__ with the C library's

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace kvt::platform {

void keepFreedHeapForReuse() {
#if defined(__GLIBC__)
    // The default moves the mapping limit up as mapped blocks are freed (and the trimming limit
    // with it); fixed here, blocks up to 32 MB are reused from the start and nothing is trimmed.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
#if defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;
    constexpr std::uintptr_t kLargePageBytes = std::uintptr_t(64) << 20;
    constexpr int kReserve = 1 << 30;
    constexpr int kDefaultTopPad = 128 << 10;
    // The next growth of the heap takes the reserve of address space at once (memory is only used
    // as it is touched); growth after it is as usual, so a system that commits address space
    // strictly never refuses a later block for the reserve's sake.
    mallopt(M_TOP_PAD, kReserve);
    void *probe = std::malloc(kLargePage);
    mallopt(M_TOP_PAD, kDefaultTopPad);
    if (!probe)
        return;
    // The probe's address is taken before it is freed: a freed pointer is not used again.
    const auto probed = reinterpret_cast<std::uintptr_t>(probe);
    std::free(probe);
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const auto from = (probed + kLargePage - 1) & ~(kLargePage - 1);
    // The probe lies below the heap's end unless the heap could not grow and it was mapped apart.
    if (end > from + kLargePage && end - from < 2 * std::uintptr_t(kReserve)) {
        const std::uintptr_t length = std::min((end - from) & ~(kLargePage - 1), kLargePageBytes);
        madvise(reinterpret_cast<void *>(from), length, MADV_HUGEPAGE);
    }
#endif
#endif
}

}  // namespace kvt::platform
