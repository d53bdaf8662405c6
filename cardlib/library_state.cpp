/*
 * Builds the shared state at the first call; resetting the maps leaves axis, list flag and last
 * point alone.
 */
#include "library_state.h"

namespace qx820 {

LibraryState& libraryState() {
    static LibraryState state;
    return state;
}

void ClearMapState() {
    LibraryState& state = libraryState();
    state.AxisMap = {};
    state.AxisMapped = {};
    state.MapColumns = {};
    state.AxisAccLimit.fill(kDefaultAxisAccLimit);
}

} // namespace qx820
