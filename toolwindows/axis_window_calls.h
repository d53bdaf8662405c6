// What the base-parameter window and the XY-table parameter editor ask of the axis window,
// which implements it (tests put a stand-in in its place).
#pragma once

#include "tool_window.h"

namespace kelmor {

class AxisWindowCalls {
public:
    static constexpr ToolWindow kWindow = ToolWindow::Axis;

    virtual ~AxisWindowCalls() = default;
    // Fills the window from the stored record of the current card's axis 1..4, selects the
    // card's current axis in the axis box and arranges the window for the card's type. Sends
    // nothing to the card.
    virtual void ShowAxisParams(int axis) = 0;
    // After a card-type change: the axis window takes up the axis its axis box shows, as when
    // the operator chooses it there; nothing while the box shows the current axis.
    virtual void takeUpChosenAxis() = 0;
};

} // namespace kelmor
