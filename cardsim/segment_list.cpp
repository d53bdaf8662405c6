/*
 * Stores path segments first in, first out in a fixed ring, where size_ counts on from head_
 * modulo kCapacity.
 */
#include "segment_list.h"

namespace cardsim {

bool SegmentList::push(const PathSegment& segment) {
    if (full()) {
        return false;
    }
    segments_[(head_ + size_) % kCapacity] = segment;
    ++size_;
    return true;
}

// The list must not be empty. The returned slot keeps its content until a later push() reuses it.
const PathSegment& SegmentList::pop() {
    const PathSegment& segment = segments_[head_];
    head_ = (head_ + 1) % kCapacity;
    --size_;
    return segment;
}

} // namespace cardsim
