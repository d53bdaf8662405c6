// What other windows ask of the axis window besides its layout: showing an axis's stored
// settings. The axis window implements it; the base-parameter window calls it after a card
// switch through the window the registry holds (dynamic_cast, nothing when it is not built).
#pragma once

#include <cstdint>

namespace kelmor {

class AxisParamsView {
public:
    virtual ~AxisParamsView() = default;
    // Fills the window from the stored record of CurrentCardNo and that axis (1..4); sends
    // nothing to the card.
    virtual void ShowAxisParams(std::uint8_t axis) = 0;
};

} // namespace kelmor
