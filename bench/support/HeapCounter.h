#pragma once
// Counts the bytes the process holds on the heap, and the most it held since the last mark, by
// standing in for the C library's allocation functions. Link HeapCounter.cpp into a benchmark
// executable to use it; the figures include every library's allocations (Qt, SQLite).

#include <cstddef>

namespace kvt::bench {

// Bytes held now (usable sizes of the live blocks).
std::size_t heapBytesInUse();
// The most bytes held at once since the last markHeapPeak().
std::size_t heapPeakBytes();
// Starts a new peak at the bytes held now.
void markHeapPeak();

}  // namespace kvt::bench
