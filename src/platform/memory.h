#pragma once
// How the program's freed memory goes back to the system. The windows draw
// pictures of megabytes each (backgrounds, backing stores, cards); without
// these the C library keeps what they freed for reuse, and the program's
// size only grows as windows come and go.

namespace ternolk::platform {

// At start: large blocks are mapped and unmapped on their own (a fixed
// threshold, where the C library would raise it after the first picture is
// freed and keep every later one in its heap). No-op where there is nothing
// to set.
void returnLargeBlocksAtOnce();

// Hands the free pages of the heap back to the system; called when a window
// has closed. No-op where the system does that itself.
void returnFreedMemory();

}  // namespace ternolk::platform
