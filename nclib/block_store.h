// The memory of the block list: nodes handed out from pooled chunks and the program text the
// nodes point into. A node is never freed on its own; the whole store goes when the list is
// finished or freed, its large chunks (up to a bound) to a pool that the next list draws on and
// the rest back to the system. QXFinal gives the pool back to the system.
#pragma once

#include "large_buffer.h"
#include "palvane.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace palvane {

class BlockStore {
public:
    // The pool keeps at most this much of finished lists (about 380,000 blocks), so that a host
    // that ran one long program does not hold its memory for good: a longer list leaves the
    // first part of its chunk, which the next long list grows to its size.
    static constexpr std::size_t kMaxSpareBytes = std::size_t{64} << 20;

    BlockStore() = default;
    BlockStore(BlockStore&&) noexcept = default;
    BlockStore& operator=(BlockStore&&) noexcept = default;

    // Makes room for this many nodes in one chunk, faulted in ahead of the caller (a program
    // of that many lines usually makes that many nodes). Nothing for a short list.
    void reserve(std::size_t nodes);
    // A node with unspecified contents.
    TSourceLine* newNode();
    // The nodes of the chunk that reserve made, while none of them is handed out yet, for
    // filling in place; nullptr when the store holds no such chunk of at least `nodes`.
    TSourceLine* reservedNodes(std::size_t nodes);
    // Hands out the first `nodes` nodes of the reserved chunk, as that many newNode calls do.
    void takeReservedNodes(std::size_t nodes);
    // Keeps the program text for as long as the nodes live.
    void keepText(ProgramBytes text);
    std::size_t nodeCount() const { return nodeCount_; }
    // Bytes the list holds: the node chunks and the text.
    std::size_t retainedBytes() const;
    // Frees every node and the text.
    void clear();
    // Returns the pooled chunks of finished lists to the system.
    static void releaseSpareChunks();
    // Bytes the pool holds.
    static std::size_t spareBytes();

private:
    struct FreeChunk {
        std::size_t capacity = 0;
        void operator()(TSourceLine* nodes) const;
    };
    using Chunk = std::unique_ptr<TSourceLine, FreeChunk>;
    static std::size_t capacityOf(const Chunk& chunk) { return chunk.get_deleter().capacity; }
    // A chunk of `capacity` nodes or more: the smallest pooled chunk that is large enough, else
    // the largest pooled one grown to `capacity`, else a new one. Its nodes from `newFrom` on are
    // memory new to the process.
    static Chunk allocateChunk(std::size_t capacity, std::size_t& newFrom);
    // Large chunks of finished lists, for the next list.
    static std::vector<Chunk>& spareChunks();
    void addChunk(Chunk chunk);

    std::vector<Chunk> chunks_;
    std::size_t usedInLastChunk_ = 0;
    std::size_t allocatedNodes_ = 0;
    std::size_t nodeCount_ = 0;
    ProgramBytes text_;
};

} // namespace palvane
