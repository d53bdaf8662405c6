#include "servo_loop.h"

namespace cardsim {

void ServoLoop::restart(double error) {
    integrator_ = 0.0;
    lastError_ = error;
    lastChange_ = 0.0;
    lastOutput_ = 0.0;
    integratorHeld_ = true;
}

bool ServoLoop::isSteady(const ServoGains& gains) const {
    return lastChange_ == 0.0 && (gains.ki == 0 || lastError_ == 0.0 || integratorHeld_);
}

} // namespace cardsim
