// The exports that select the axis and its profile mode.
#include "qx820.h"

#include "library_state.h"
#include "platform/card_protocol.h"
#include "transport.h"

using namespace qx820;

namespace {

constexpr std::uint16_t kLargestMaster = 6;

// The shared body of the trapezoid, S-curve and velocity modes: a mapped active axis leaves
// the coordinate system, so its map record goes back to zeros (it stays marked as mapped).
TCardResult SetProfileMode(std::uint16_t code) {
    const TCardResult result = SendCommand(code, 0);
    LibraryState& state = libraryState();
    const auto axis = static_cast<std::size_t>(state.ActiveAxis);
    if (result == crOk && axis < state.AxisMapped.size() && state.AxisMapped[axis] == 1) {
        state.AxisMap[axis] = TAxisMapRec{};
    }
    return result;
}

} // namespace

extern "C" {

QX_API TCardResult QX_Axis(uint16_t axis) {
    if (axis < 1 || axis > kAxisCount) {
        return crRefused;
    }
    const TCardResult result =
        SendCommand(static_cast<std::uint16_t>(qxprotocol::codes::kAxisBase + axis), 0);
    if (result == crOk) {
        libraryState().ActiveAxis = static_cast<std::int16_t>(axis - 1);
    }
    return result;
}

QX_API TCardResult QX_AxisI(void) {
    return crLinkError;
}

QX_API TCardResult QX_PrflT(void) {
    return SetProfileMode(qxprotocol::codes::kPrflT);
}
QX_API TCardResult QX_PrflS(void) {
    return SetProfileMode(qxprotocol::codes::kPrflS);
}
QX_API TCardResult QX_PrflV(void) {
    return SetProfileMode(qxprotocol::codes::kPrflV);
}

QX_API TCardResult QX_PrflG(uint16_t master) {
    if (master < 1 || master > kLargestMaster) {
        return crBadArgument;
    }
    return SendCommand(qxprotocol::codes::kPrflG, master);
}

} // extern "C"
