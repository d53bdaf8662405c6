// The card's segment list: a ring of a fixed number of segments waiting to run.
#pragma once

#include "platform/export.h"

#include "path_segment.h"

#include <array>
#include <cstddef>

namespace cardsim {

class QXPLATFORM_API SegmentList {
public:
    // Enough for the longest list the operator program sends at once (a move and 400 lines).
    static constexpr std::size_t kCapacity = 1024;

    bool empty() const { return size_ == 0; }
    bool full() const { return size_ == kCapacity; }
    std::size_t size() const { return size_; }
    // False, with nothing stored, when the list is full.
    bool push(const PathSegment& segment);
    // The oldest segment, taken out; the list must not be empty. The segment stays where it
    // is in the ring until a later push overwrites it, so the caller reads it in place
    // instead of copying it.
    const PathSegment& pop();
    void clear() { head_ = size_ = 0; }

private:
    std::array<PathSegment, kCapacity> segments_{};
    std::size_t head_ = 0;
    std::size_t size_ = 0;
};

} // namespace cardsim
