/*
 * Assembles whole requests from a stream of items, each a code and an argument. begin() reads the
 * first item, which either completes a request by itself or queues one slot for each value the
 * block still has to bring. continueWith() fills the current slot, and completeSlot() moves on or
 * reports the request complete. takeOutOfTurn() handles what the current slot does not expect: a
 * first item, the optional coordinates of a position or limit block, or a misplaced item. They all
 * build the same request_, which the next begin() overwrites.
 */
#include "item_stream_parser.h"

#include "dsp_real_words.h"

#include "platform/card_protocol.h"

namespace cardsim {

using namespace qxprotocol;

namespace {

// The reciprocal length, then end and centre in each of the two plane axes: 1 + 2 * 2.
constexpr int kArcReals = 5;
constexpr int kMapReals = 4;
constexpr int kLargestMapAxis = 3;

bool isRealCommand(std::uint16_t code) {
    return code == coord::kPathVelocity || code == coord::kPathAcceleration ||
           code == coord::kReciprocalAcceleration || code == coord::kAutoStop ||
           code == coord::kStartMotion;
}

bool isControlCommand(std::uint16_t code) {
    return code >= coord::kStopMotion && code <= coord::kReopenList;
}

bool isAxisPositionCommand(std::uint16_t code) {
    return code == coord::kSetActualPosition || code == coord::kSynchronisePosition ||
           code == coord::kZeroPosition;
}

// The plane's axes with the lower first: XY, YZ, XZ.
std::array<int, 2> arcAxes(std::uint16_t header) {
    switch (header) {
    case coord::kArcHeaderXY: return {0, 1};
    case coord::kArcHeaderYZ: return {1, 2};
    default: return {0, 2};
    }
}

} // namespace

bool ItemStreamParser::beginsListEntry(std::uint16_t code) {
    return (code >= coord::kLineHeader2 && code <= coord::kArcHeaderZX) ||
           code == coord::kMoveHeader || code == coord::kPathVelocity ||
           code == coord::kPathAcceleration || code == coord::kReciprocalAcceleration;
}

// Reading the flag clears it, so a dropped request is reported once.
bool ItemStreamParser::takeDroppedFlag() {
    const bool dropped = dropped_;
    dropped_ = false;
    return dropped;
}

// Leaves request_ and dropped_ alone: a completed request must stay readable, and a drop must stay
// reported, after the slots are gone.
void ItemStreamParser::clear() {
    slotCount_ = 0;
    slotIndex_ = 0;
    mantissaTaken_ = false;
}

// Appends without a bounds check, so slots_ must hold the longest block, the map with 4 + 1 + 4 +
// 4 + 1 = 14 slots. A real takes one slot although it arrives as two items.
void ItemStreamParser::expect(std::uint16_t code, bool real) {
    slots_[static_cast<std::size_t>(slotCount_++)] = {code, real};
}

void ItemStreamParser::expectReals(std::uint16_t firstCode, int count) {
    for (int index = 0; index < count; ++index) {
        expect(static_cast<std::uint16_t>(firstCode + index), true);
    }
}

// A position or limit block ends right after its axis command unless its coordinates follow.
bool ItemStreamParser::pointFollows(std::uint16_t code) const {
    // One slot queued and none filled means that only the block end is awaited. Once the
    // coordinates are queued there are five slots, so they cannot be started a second time.
    return slotIndex_ == 0 && slotCount_ == 1 &&
           ((request_.kind == RequestKind::Position && code == coord::kPointX) ||
            (request_.kind == RequestKind::Limit && code == coord::kLimitX));
}

bool ItemStreamParser::continues(std::uint16_t code) const {
    return expects(code) || (slotCount_ != 0 && pointFollows(code));
}

ItemStreamParser::Outcome ItemStreamParser::takeOutOfTurn(std::uint16_t code,
                                                          std::int32_t argument) {
    if (slotCount_ == 0) {
        return begin(code, argument);
    }
    if (!pointFollows(code)) {
        // An item out of place: what was half read is dropped. The block end closes a block
        // the host gave up on; anything else may begin a request of its own.
        clear();
        // Set before begin() runs, which leaves it alone, so the loss is still reported when this
        // item starts a new request.
        dropped_ = true;
        if (code == coord::kBlockEnd) {
            return Outcome::Taken;
        }
        return begin(code, argument);
    }
    // The coordinates of a position or limit block follow its axis command.
    slotCount_ = 0;
    // The code is already that of the first coordinate, and slotIndex_ is still 0, so
    // continueWith() below takes this same item as the first mantissa. The block end moves behind
    // the four reals.
    expectReals(code, kMapReals);
    expect(coord::kBlockEnd, false);
    return continueWith(code, argument);
}

ItemStreamParser::Outcome ItemStreamParser::begin(std::uint16_t code, std::int32_t argument) {
    // The reals are written in order from the first and read no further than realCount, so
    // those of the request before stay where they are.
    request_.kind = RequestKind::Control;
    request_.code = code;
    request_.word = argument;
    request_.offset = 0;
    request_.count = 0;
    request_.realCount = 0;
    slotIndex_ = 0;
    mantissaTaken_ = false;
    if (isControlCommand(code)) {
        request_.kind = RequestKind::Control;
        return Outcome::Complete;
    }
    // With no block open, a block end is ignored and does not count as a drop.
    if (code == coord::kBlockEnd) {
        return Outcome::Taken;
    }
    if (isRealCommand(code)) {
        request_.kind = RequestKind::Real;
        // A real sent in one word carries only its mantissa, and only 0 is sent so.
        if (argument == 0) {
            request_.reals[0] = 0.0;
            request_.realCount = 1;
            return Outcome::Complete;
        }
        // The slot is queued with its mantissa already taken, so the next item under the same code
        // is read as the exponent.
        expect(code, true);
        mantissaTaken_ = true;
        mantissa_ = argument;
        return Outcome::Taken;
    }
    if (code >= coord::kLineHeader2 && code <= coord::kLineHeader4) {
        // The header codes follow one another by axis count: the second one gives 1 + 2 = 3 axes,
        // and its argument must then announce 4 reals, the reciprocal length and three end
        // coordinates.
        const int axes = code - coord::kLineHeader2 + 2;
        if (argument != coord::kHeaderUnitsPerReal * (axes + 1)) {
            // Refused before a slot is queued, so the parser stays idle and the next item is again
            // read as a first one.
            return Outcome::Refused;
        }
        request_.kind = RequestKind::Line;
        request_.count = axes;
        expect(coord::kReciprocalLength, true);
        expectReals(coord::kEndX, axes);
        return Outcome::Taken;
    }
    if (code >= coord::kArcHeaderXY && code <= coord::kArcHeaderZX) {
        if (argument != coord::kHeaderUnitsPerReal * kArcReals) {
            return Outcome::Refused;
        }
        request_.kind = RequestKind::Arc;
        expect(coord::kReciprocalLength, true);
        // End and centre alternate axis by axis, so reals holds length, end, centre, end, centre.
        // For the XZ plane that is end X, centre X, end Z, centre Z.
        for (const int axis : arcAxes(code)) {
            expect(static_cast<std::uint16_t>(coord::kEndX + axis), true);
            expect(static_cast<std::uint16_t>(coord::kCentreX + axis), true);
        }
        return Outcome::Taken;
    }
    if (code == coord::kMoveHeader) {
        const int axes = argument / coord::kHeaderUnitsPerReal;
        // The division truncates, so multiplying back refuses an argument that is not an exact
        // multiple. A move carries no reciprocal length, hence axes and not axes + 1.
        if (axes < 2 || axes > 4 || argument != coord::kHeaderUnitsPerReal * axes) {
            return Outcome::Refused;
        }
        request_.kind = RequestKind::Move;
        request_.count = axes;
        expectReals(coord::kEndX, axes);
        return Outcome::Taken;
    }
    if (code == coord::kMapAxis) {
        if (argument < 0 || argument > kLargestMapAxis) {
            return Outcome::Refused;
        }
        request_.kind = RequestKind::Map;
        // The reals end up as coefficients in 0 to 3, points in 4 to 7 and limits in 8 to 11. The
        // offset between them is a plain word and goes to request_.offset, so it does not shift
        // these indices.
        expectReals(coord::kMapCoefX, kMapReals);
        expect(coord::kMapOffset, false);
        expectReals(coord::kPointX, kMapReals);
        expectReals(coord::kLimitX, kMapReals);
        expect(coord::kBlockEnd, false);
        return Outcome::Taken;
    }
    if (isAxisPositionCommand(code) || code == coord::kSetAccelerationLimit) {
        request_.kind =
            code == coord::kSetAccelerationLimit ? RequestKind::Limit : RequestKind::Position;
        // Only the block end is queued at first. If coordinates come instead, takeOutOfTurn()
        // replaces this slot; realCount, 0 or 4, then tells the two forms apart.
        expect(coord::kBlockEnd, false);
        return Outcome::Taken;
    }
    return Outcome::Refused;
}

ItemStreamParser::Outcome ItemStreamParser::continueWith(std::uint16_t code,
                                                         std::int32_t argument) {
    // The code is not checked against the slot here, so the caller must have made sure that it
    // fits and that a slot is pending.
    const Slot& slot = slots_[static_cast<std::size_t>(slotIndex_)];
    if (!slot.real) {
        if (code == coord::kMapOffset) {
            request_.offset = argument;
        }
        return completeSlot();
    }
    // A real comes in two items, mantissa then exponent: the first only waits for the second.
    if (!mantissaTaken_) {
        mantissaTaken_ = true;
        mantissa_ = argument;
        return Outcome::Taken;
    }
    mantissaTaken_ = false;
    request_.reals[static_cast<std::size_t>(request_.realCount++)] =
        fromDspReal(mantissa_, argument);
    return completeSlot();
}

ItemStreamParser::Outcome ItemStreamParser::completeSlot() {
    if (++slotIndex_ < slotCount_) {
        return Outcome::Taken;
    }
    // Empties the slots so that the next item begins a new request, while request_ keeps the
    // finished one for the caller.
    clear();
    return Outcome::Complete;
}

} // namespace cardsim
