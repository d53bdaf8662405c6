// The memory of the block list: nodes handed out from large pooled chunks and the program
// text the nodes point into. A node is never freed on its own; the whole store goes when the
// list is finished or freed.
#pragma once

#include "palvane.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace palvane {

class BlockStore {
  public:
    // Chunks grow from a small first one, so that a short program takes little memory, to a
    // size at which allocation is rare.
    static constexpr std::size_t kFirstChunkNodes = 32;
    static constexpr std::size_t kLargestChunkNodes = 4096;

    // A node with unspecified contents.
    TSourceLine *newNode();
    // Keeps the program text for as long as the nodes live.
    void keepText(std::vector<char> text);
    std::size_t nodeCount() const { return nodeCount_; }
    // Bytes the list holds: the node chunks and the text.
    std::size_t retainedBytes() const;
    // Frees every node and the text.
    void clear();

  private:
    struct Chunk {
        std::unique_ptr<TSourceLine[]> nodes;
        std::size_t capacity = 0;
    };
    std::vector<Chunk> chunks_;
    std::size_t usedInLastChunk_ = 0;
    std::size_t allocatedNodes_ = 0;
    std::size_t nodeCount_ = 0;
    std::vector<char> text_;
};

} // namespace palvane
