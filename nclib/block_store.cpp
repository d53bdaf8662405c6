#include "block_store.h"

#include <algorithm>

namespace palvane {

TSourceLine *BlockStore::newNode() {
    if (chunks_.empty() || usedInLastChunk_ == chunks_.back().capacity) {
        const std::size_t capacity =
            chunks_.empty() ? kFirstChunkNodes
                            : std::min(chunks_.back().capacity * 2, kLargestChunkNodes);
        chunks_.push_back({std::unique_ptr<TSourceLine[]>(new TSourceLine[capacity]), capacity});
        allocatedNodes_ += capacity;
        usedInLastChunk_ = 0;
    }
    ++nodeCount_;
    return &chunks_.back().nodes[usedInLastChunk_++];
}

void BlockStore::keepText(std::vector<char> text) {
    text_ = std::move(text);
}

std::size_t BlockStore::retainedBytes() const {
    return allocatedNodes_ * sizeof(TSourceLine) + chunks_.capacity() * sizeof(Chunk) +
           text_.capacity();
}

void BlockStore::clear() {
    chunks_.clear();
    chunks_.shrink_to_fit();
    usedInLastChunk_ = 0;
    allocatedNodes_ = 0;
    nodeCount_ = 0;
    text_.clear();
    text_.shrink_to_fit();
}

} // namespace palvane
