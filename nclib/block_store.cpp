#include "block_store.h"

#include <array>

namespace palvane {

namespace {

// Two small chunks first, so that a short program takes little memory (both small enough to
// come from the heap's reused pages), then chunks of whole huge pages: a long program's nodes
// then cost few page faults.
constexpr std::array<std::size_t, 2> kSmallChunkNodes = {64, 512};
constexpr std::size_t kLargeChunkBytes = std::size_t{4} << 20;
constexpr std::size_t kLargeChunkNodes = kLargeChunkBytes / sizeof(TSourceLine);
// Large chunks of a finished list are kept for the next one, so that pre-compiling a program
// again reuses memory already in place; at most this many (192 MB, about a million blocks).
constexpr std::size_t kMaxSpareChunks = 48;

} // namespace

void BlockStore::FreeChunk::operator()(TSourceLine* nodes) const {
    releaseLarge(nodes);
}

std::vector<BlockStore::Chunk>& BlockStore::spareChunks() {
    static std::vector<Chunk> spare;
    return spare;
}

BlockStore::Chunk BlockStore::allocateChunk(std::size_t capacity) {
    std::vector<Chunk>& spare = spareChunks();
    if (capacity == kLargeChunkNodes && !spare.empty()) {
        Chunk chunk = std::move(spare.back());
        spare.pop_back();
        return chunk;
    }
    void* memory = allocateLarge(capacity * sizeof(TSourceLine));
    // The nodes are plain records; each is filled completely before it is used.
    return {std::unique_ptr<TSourceLine, FreeChunk>(static_cast<TSourceLine*>(memory)), capacity};
}

TSourceLine* BlockStore::newNode() {
    if (chunks_.empty() || usedInLastChunk_ == chunks_.back().capacity) {
        const std::size_t capacity = chunks_.size() < kSmallChunkNodes.size()
                                         ? kSmallChunkNodes[chunks_.size()]
                                         : kLargeChunkNodes;
        chunks_.push_back(allocateChunk(capacity));
        allocatedNodes_ += capacity;
        usedInLastChunk_ = 0;
    }
    ++nodeCount_;
    return chunks_.back().nodes.get() + usedInLastChunk_++;
}

void BlockStore::keepText(ProgramBytes text) {
    text_ = std::move(text);
}

std::size_t BlockStore::retainedBytes() const {
    return allocatedNodes_ * sizeof(TSourceLine) + chunks_.capacity() * sizeof(Chunk) +
           text_.capacity();
}

void BlockStore::clear() {
    std::vector<Chunk>& spare = spareChunks();
    for (Chunk& chunk : chunks_) {
        if (chunk.capacity == kLargeChunkNodes && spare.size() < kMaxSpareChunks) {
            spare.push_back(std::move(chunk));
        }
    }
    chunks_.clear();
    chunks_.shrink_to_fit();
    usedInLastChunk_ = 0;
    allocatedNodes_ = 0;
    nodeCount_ = 0;
    text_.clear();
    text_.shrink_to_fit();
}

} // namespace palvane

namespace palvane {

void BlockStore::releaseSpareChunks() {
    spareChunks().clear();
    spareChunks().shrink_to_fit();
}

} // namespace palvane
