#pragma once
// The heap of a process that builds a whole plan in memory.

namespace kvt::platform {

// Keeps the memory the heap frees for the heap's own reuse, and puts its first 64 MB on large
// pages. Blocks up to 32 MB come from the heap rather than from mappings of their own, and the
// heap is never given back to the system: every page touched for the first time is a fault the
// kernel takes and a page it clears, so memory freed while a plan is read serves the rest of the
// read instead. Large pages cut the faults, but only a few are usually at hand: past them the
// kernel has to gather each one, which costs more than the faults it saves (a plan of 10,000
// tasks is read a few per cent faster with its heap on large pages when the kernel has them at
// hand, as slowly as without when it must gather them; one of 100,000 tasks a fifth slower with
// all of its heap on them, as fast as without with the first 64 MB). The program's window
// gained nothing from it: opening a plan there costs little in first touches. Does nothing where
// the C library or the kernel has no such means. Called first thing in main, before any thread
// starts.
void keepFreedHeapForReuse();

}  // namespace kvt::platform
