/*
 * Turns a block's G code into the function that runs it, through one switch without state.
 */
#include "block_handlers.h"

#include "block_executor.h"
#include "canned_cycles.h"
#include "nc_codes.h"
#include "reference_points.h"

namespace palvane {

BlockHandler handlerFor(std::uint16_t code) {
    switch (code) {
    case kG00Rapid: return ExecuteG00;
    case kG01Line: return ExecuteG01;
    // PrepareArc takes the turn from CurrentG, the handler its own card direction, so the two must
    // agree.
    case kG02ArcClockwise: return ExecuteG02;
    case kG03ArcCounterClockwise: return ExecuteG03;
    case kG28ToReferencePoint: return ExecuteG28;
    case kG29FromReferencePoint: return ExecuteG29;
    case kG32Thread: return ExecuteG32;
    case kG33Thread: return ExecuteG33;
    case kG71RoughingAlongZ: return ExecuteG71;
    case kG72RoughingAlongX: return ExecuteG72;
    case kG74PeckAlongZ: return ExecuteG74;
    case kG75PeckAlongX: return ExecuteG75;
    case kG92SetCoordinates: return ExecuteG92;
    // runPlainPath counts nullptr as success, so a motion code without a case would pass without
    // moving.
    default: return nullptr;
    }
}

} // namespace palvane
