// The export GetMachCoord: where the table axes actually are.
#include "axis_mapping.h"
#include "palvane.h"
#include "run_state.h"

using namespace palvane;

extern "C" {

PALVANE_API void GetMachCoord(double* Coord) {
    if (Coord == nullptr) {
        return;
    }
    const NCRunState& state = runState();
    AxisPositions actual{};
    ReadAxisPositions(actual);
    for (int k = 0; k < kTableAxisCount; ++k) {
        // A table axis without a card axis (usually A) reads 0.
        const int cardAxis = mappedCardAxis(state, k);
        Coord[k] = cardAxis != 0 ? actual[static_cast<std::size_t>(cardAxis - 1)] *
                                       equivalentOf(state, cardAxis)
                                 : 0.0;
    }
}

} // extern "C"
