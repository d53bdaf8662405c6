// The simulated card's axes as coordinated motion sees them.
#pragma once

#include "coordinated_axes.h"

#include <array>

namespace cardsim {

class Firmware;

class CardAxes final : public CoordinatedAxes {
  public:
    explicit CardAxes(Firmware& firmware) : firmware_(firmware) {}

    std::int32_t actualPosition(int axis) const override;
    std::optional<bool> axisCommand(std::uint16_t code, std::int32_t argument) override;
    void enterCoordinatedMode(int axis) override;
    bool followsCoordinates(int axis) const override;
    // Takes a held axis back into coordinated mode when the step leads away from its one triggered
    // limit switch; with both triggered it stays held.
    void follow(int axis, double position) override;
    bool hasError(int axis) const override;

  private:
    // Not owned; the firmware must outlive this object.
    Firmware& firmware_;
    std::array<double, 4> positions_{};
    std::array<bool, 4> following_{};
};

} // namespace cardsim
