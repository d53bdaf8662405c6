#include "block_store.h"

#include "memory_prefault.h"

#include <algorithm>
#include <array>
#include <new>

namespace palvane {

namespace {

// Two small chunks first, so that a short program takes little memory (both small enough to
// come from the heap's reused pages), then large chunks, each a mapping of its own.
constexpr std::array<std::size_t, 2> kSmallChunkNodes = {64, 512};
constexpr std::size_t kLargeChunkBytes = std::size_t{4} << 20;
constexpr std::size_t kLargeChunkNodes = kLargeChunkBytes / sizeof(TSourceLine);

// Set when memory ran short: the pool is emptied and the list's chunks are not pooled when
// it is freed, so that they go back to the system.
bool memoryShort = false;

std::size_t bytesOfNodes(std::size_t nodes) {
    return nodes * sizeof(TSourceLine);
}

} // namespace

void BlockStore::FreeChunk::operator()(TSourceLine* nodes) const {
    releaseLarge(nodes, bytesOfNodes(capacity));
}

std::vector<BlockStore::Chunk>& BlockStore::spareChunks() {
    static std::vector<Chunk> spare;
    return spare;
}

BlockStore::Chunk BlockStore::allocateChunk(std::size_t capacity, std::size_t& newFrom) {
    std::vector<Chunk>& spare = spareChunks();
    // The smallest pooled chunk that is large enough, else the largest one, grown.
    auto best = spare.end();
    auto largest = spare.end();
    for (auto chunk = spare.begin(); chunk != spare.end(); ++chunk) {
        if (capacityOf(*chunk) >= capacity &&
            (best == spare.end() || capacityOf(*chunk) < capacityOf(*best))) {
            best = chunk;
        }
        if (largest == spare.end() || capacityOf(*chunk) > capacityOf(*largest)) {
            largest = chunk;
        }
    }
    if (best != spare.end()) {
        Chunk chunk = std::move(*best);
        spare.erase(best);
        newFrom = capacityOf(chunk);
        return chunk;
    }
    if (largest != spare.end()) {
        const std::size_t pooled = capacityOf(*largest);
        if (void* grown =
                resizeLarge(largest->get(), bytesOfNodes(pooled), bytesOfNodes(capacity))) {
            largest->release();
            spare.erase(largest);
            newFrom = pooled;
            return Chunk(static_cast<TSourceLine*>(grown), FreeChunk{capacity});
        }
    }
    newFrom = 0;
    void* memory = nullptr;
    try {
        memory = allocateLarge(bytesOfNodes(capacity));
    } catch (const std::bad_alloc&) {
        // What the pool holds goes back to the system first; short of memory after that, the
        // list cannot be built.
        memoryShort = true;
        releaseSpareChunks();
        memory = allocateLarge(bytesOfNodes(capacity));
    }
    // The nodes are plain records; each is filled completely before it is used.
    return Chunk(static_cast<TSourceLine*>(memory), FreeChunk{capacity});
}

void BlockStore::addChunk(Chunk chunk) {
    allocatedNodes_ += capacityOf(chunk);
    chunks_.push_back(std::move(chunk));
    usedInLastChunk_ = 0;
}

void BlockStore::reserve(std::size_t nodes) {
    if (nodes <= kLargeChunkNodes) {
        return;
    }
    std::size_t newFrom = 0;
    Chunk chunk = allocateChunk(nodes, newFrom);
    if (newFrom < nodes) {
        prefaultInBackground(chunk.get() + newFrom, bytesOfNodes(nodes - newFrom));
    }
    addChunk(std::move(chunk));
}

TSourceLine* BlockStore::newNode() {
    if (chunks_.empty() || usedInLastChunk_ == capacityOf(chunks_.back())) {
        if (chunks_.size() < kSmallChunkNodes.size() && allocatedNodes_ < kLargeChunkNodes) {
            const std::size_t capacity = kSmallChunkNodes[chunks_.size()];
            addChunk(Chunk(static_cast<TSourceLine*>(allocateLarge(bytesOfNodes(capacity))),
                           FreeChunk{capacity}));
        } else {
            std::size_t newFrom = 0;
            addChunk(allocateChunk(kLargeChunkNodes, newFrom));
        }
    }
    ++nodeCount_;
    return chunks_.back().get() + usedInLastChunk_++;
}

TSourceLine* BlockStore::reservedNodes(std::size_t nodes) {
    if (chunks_.size() != 1 || nodeCount_ != 0 || capacityOf(chunks_.back()) < nodes) {
        return nullptr;
    }
    return chunks_.back().get();
}

void BlockStore::takeReservedNodes(std::size_t nodes) {
    usedInLastChunk_ = nodes;
    nodeCount_ = nodes;
}

void BlockStore::keepText(ProgramBytes text) {
    text_ = std::move(text);
}

std::size_t BlockStore::retainedBytes() const {
    return bytesOfNodes(allocatedNodes_) + chunks_.capacity() * sizeof(Chunk) + text_.capacity();
}

void BlockStore::clear() {
    // Large chunks are pooled for the next list, so that pre-compiling a program again reuses
    // memory already in place: whole while the pool has room for them, else their first part as
    // far as the room goes (not less than a large chunk). What the pool does not take goes back
    // to the system now.
    std::size_t pooledBytes = spareBytes();
    for (Chunk& chunk : chunks_) {
        if (memoryShort || capacityOf(chunk) < kLargeChunkNodes) {
            continue;
        }
        const std::size_t kept =
            std::min(capacityOf(chunk), (kMaxSpareBytes - pooledBytes) / sizeof(TSourceLine));
        if (kept < kLargeChunkNodes) {
            continue;
        }
        if (kept < capacityOf(chunk)) {
            void* trimmed =
                resizeLarge(chunk.get(), bytesOfNodes(capacityOf(chunk)), bytesOfNodes(kept));
            if (trimmed == nullptr) {
                continue;
            }
            chunk.release();
            chunk = Chunk(static_cast<TSourceLine*>(trimmed), FreeChunk{kept});
        }
        pooledBytes += bytesOfNodes(kept);
        spareChunks().push_back(std::move(chunk));
    }
    chunks_.clear();
    chunks_.shrink_to_fit();
    memoryShort = false;
    usedInLastChunk_ = 0;
    allocatedNodes_ = 0;
    nodeCount_ = 0;
    text_.clear();
    text_.shrink_to_fit();
}

std::size_t BlockStore::spareBytes() {
    std::size_t bytes = 0;
    for (const Chunk& chunk : spareChunks()) {
        bytes += bytesOfNodes(capacityOf(chunk));
    }
    return bytes;
}

void BlockStore::releaseSpareChunks() {
    spareChunks().clear();
    spareChunks().shrink_to_fit();
}

} // namespace palvane
