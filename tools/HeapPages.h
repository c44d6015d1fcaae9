#pragma once
// Large pages for the heap of a short-lived process that builds a whole plan in memory.

// Asks the kernel for large pages under the heap: a plan of 100,000 tasks otherwise spends a
// tenth of its time taking page faults on the memory it touches for the first time. Grows the
// heap's reserve of address space (not of memory) once, so that most later growth stays inside
// the advised range. Does nothing where the C library or the kernel has no such means.
void useLargePagesForTheHeap();
