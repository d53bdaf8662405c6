// Reads the confirmed items of coordinated motion one by one and puts together the requests
// they make up: one-word list commands, reals (mantissa item, then exponent item of the same
// code), segments behind their headers, and the map, position and limit blocks that end in
// the block-end item.
#pragma once

#include "platform/export.h"

#include <array>
#include <cstdint>

namespace cardsim {

enum class RequestKind {
    Real,     // a real command: path velocity, acceleration, its reciprocal, auto stop, start
    Control,  // a one-word list or stop command
    Line,     // reals: 1/length, then `count` end coordinates from X on
    Arc,      // reals: signed 1/radius, end and centre of the lower axis, then of the higher
    Move,     // reals: `count` end coordinates from X on
    Map,      // word: axis; offset; reals: 4 coefficients, 4 point, 4 limits
    Position, // code and word: the axis command; reals: none or the 4 point coordinates
    Limit,    // word: the axis command's argument; reals: none or the 4 limits
};

struct ParsedRequest {
    RequestKind kind = RequestKind::Control;
    std::uint16_t code = 0; // the code of the first item (header, command, axis command)
    std::int32_t word = 0;
    std::int32_t offset = 0;
    int count = 0;
    std::array<double, 12> reals{}; // the first realCount hold this request's reals
    int realCount = 0;
};

class QXPLATFORM_API ItemStreamParser {
public:
    enum class Outcome {
        Refused,  // not an item that can stand here; the card answers 0
        Taken,    // taken; the request is not complete yet
        Complete, // taken, and request() is complete
    };

    // Most items are the next one of a request being read: that test is in this header, so
    // that the usual item goes straight on (out of line it cost a simulated run more
    // instructions per block; callgrind, bench_nc_run).
    Outcome take(std::uint16_t code, std::int32_t argument) {
        return expects(code) ? continueWith(code, argument) : takeOutOfTurn(code, argument);
    }
    // The request the last Complete finished.
    const ParsedRequest& request() const { return request_; }
    // No request is half read.
    bool idle() const { return slotCount_ == 0; }
    // Whether this item goes on with the request being read (false: it begins a new one).
    bool continues(std::uint16_t code) const;
    // Whether this item is the very one the request being read expects next.
    bool expects(std::uint16_t code) const {
        return slotCount_ != 0 && code == slots_[static_cast<std::size_t>(slotIndex_)].code;
    }
    // Whether this item would begin a request that goes into the segment list (a segment
    // header, or a path velocity or acceleration that may open a move).
    static bool beginsListEntry(std::uint16_t code);
    // A half-read request was dropped since the last call (an item out of place).
    bool takeDroppedFlag();
    // Forgets a half-read request.
    void clear();

private:
    struct Slot {
        std::uint16_t code;
        bool real;
    };
    static constexpr int kMaxSlots = 15;

    bool pointFollows(std::uint16_t code) const;
    // An item that is not the one expected next: it begins a request, drops a half-read one
    // or brings the coordinates of a position or limit block.
    Outcome takeOutOfTurn(std::uint16_t code, std::int32_t argument);
    Outcome begin(std::uint16_t code, std::int32_t argument);
    Outcome continueWith(std::uint16_t code, std::int32_t argument);
    void expect(std::uint16_t code, bool real);
    void expectReals(std::uint16_t firstCode, int count);
    Outcome completeSlot();

    std::array<Slot, kMaxSlots> slots_{};
    int slotCount_ = 0;
    int slotIndex_ = 0;
    bool mantissaTaken_ = false;
    std::int32_t mantissa_ = 0;
    bool dropped_ = false;
    ParsedRequest request_;
};

} // namespace cardsim
