#include "motor_model.h"

#include <cmath>

namespace cardsim {

void MotorModel::step(double output) {
    if (staysAtRest(output)) {
        return;
    }
    const double drive = kAccelerationPerOutput * output;
    const double direction =
        velocity_ != 0.0 ? (velocity_ > 0.0 ? 1.0 : -1.0) : (drive > 0.0 ? 1.0 : -1.0);
    const double next = velocity_ + drive - kViscousFriction * velocity_ - kLoad * direction;
    // Friction brings the motor to a stand; it never drives it backwards.
    velocity_ = velocity_ != 0.0 && (next > 0.0) != (velocity_ > 0.0) ? 0.0 : next;
    position_ += velocity_;
}

bool MotorModel::staysAtRest(double output) const {
    return velocity_ == 0.0 && std::fabs(kAccelerationPerOutput * output) <= kLoad;
}

} // namespace cardsim
