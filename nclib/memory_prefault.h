// Faulting in new memory ahead of the pre-compiler. A page new to the process costs the
// kernel a fault and a cleared page; for the hundreds of megabytes of a long program's block
// list that is about as much time as the parsing itself. A helper thread asks the kernel to
// fault the pages of a large buffer in while the caller's thread fills it, so the two share
// the work. The helper touches no contents (it only prefaults page tables) and runs nothing
// else of the library; buffers are released only after it has left them.
#pragma once

#include <cstddef>

namespace palvane {

enum class PrefaultOrder {
    kFromFront, // for a buffer that the caller fills from its start
    kFromBack,  // for a buffer that the kernel fills from its start (a file read): the two
                // meet in the middle
};

// Queues the pages of the buffer for the helper thread (started on first use). Buffers are
// faulted in the order they were queued; nothing happens where the kernel cannot prefault.
void prefaultInBackground(void* memory, std::size_t bytes,
                          PrefaultOrder order = PrefaultOrder::kFromFront) noexcept;

// Drops what is still queued of the buffer and waits until the helper thread has left it.
void forgetPrefault(void* memory, std::size_t bytes) noexcept;

} // namespace palvane
