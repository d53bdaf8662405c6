#include "block_handlers.h"

#include "block_executor.h"
#include "canned_cycles.h"
#include "reference_points.h"

namespace palvane {

BlockHandler handlerFor(std::uint16_t code) {
    switch (code) {
    case 0: return ExecuteG00;
    case 1: return ExecuteG01;
    case 2: return ExecuteG02;
    case 3: return ExecuteG03;
    case 28: return ExecuteG28;
    case 29: return ExecuteG29;
    case 32: return ExecuteG32;
    case 33: return ExecuteG33;
    case 71: return ExecuteG71;
    case 72: return ExecuteG72;
    case 74: return ExecuteG74;
    case 75: return ExecuteG75;
    case 92: return ExecuteG92;
    default: return nullptr;
    }
}

} // namespace palvane
