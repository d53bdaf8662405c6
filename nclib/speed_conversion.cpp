// The conversions and the small setters of the run state offered as exports.
#include "speed_conversion.h"

#include "export_door.h"
#include "palvane.h"

namespace palvane {

double plainSpeed(const NCRunState& state, double speed) {
    return state.ServoCycle * speed / kMicrosecondsPerMinute;
}

double convertSpeed(const NCRunState& state, double speed) {
    return state.RunMode == kRunDry ? state.RapidSpeed : plainSpeed(state, speed);
}

double convertAccel(const NCRunState& state, double acceleration) {
    const double perCycle =
        state.ServoCycle * acceleration * state.ServoCycle / kMicrosecondsPerMinute;
    return perCycle / kMicrosecondsPerMinute;
}

} // namespace palvane

using namespace palvane;

extern "C" {

// Turned away, the conversions give 0.0, as a library without settings does.
PALVANE_API double SpeedConvert(double Speed) {
    return throughDoor(0.0, [Speed] { return convertSpeed(runState(), Speed); });
}

PALVANE_API double AccelConvert(double Acc) {
    return throughDoor(0.0, [Acc] { return convertAccel(runState(), Acc); });
}

PALVANE_API void SetZAxisSpeed(double Speed) {
    throughDoor([Speed] { runState().ZAxisSpeed = convertSpeed(runState(), Speed); });
}

PALVANE_API void CoordZoom(double ZoomX, double ZoomY, double ZoomZ) {
    throughDoor([=] { runState().CoordZoomFactors = {ZoomX, ZoomY, ZoomZ}; });
}

PALVANE_API void HostTerminate(void) {}

} // extern "C"
