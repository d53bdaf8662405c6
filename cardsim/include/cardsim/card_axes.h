// The simulated card's axes as coordinated motion sees them: mapped axes go into coordinated
// mode and follow the points the module hands them before each of their servo cycles.
#pragma once

#include "coordinated_axes.h"

namespace cardsim {

class Firmware;

class CardAxes final : public CoordinatedAxes {
public:
    explicit CardAxes(Firmware& firmware) : firmware_(firmware) {}

    void enterCoordinatedMode(int axis) override;
    std::uint8_t followingAxes() const override;
    std::uint8_t heldAxes() const override;
    void follow(int axis, double position) override;
    bool hasError(int axis) const override;

private:
    Firmware& firmware_;
};

} // namespace cardsim
