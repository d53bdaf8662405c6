// What the XY-table window and the XY-table parameter editor ask of the base-parameter window,
// which implements it.
#pragma once

#include "tool_window.h"

#include <cstdint>

namespace kelmor {

class BaseWindowCalls {
public:
    static constexpr ToolWindow kWindow = ToolWindow::Base;

    virtual ~BaseWindowCalls() = default;
    // The card reset and, when it answers, the settings reloaded, the card set up again and the
    // axis, coordinate and I/O windows made anew, hidden (the window's Reset button).
    virtual void resetCardAndReload() = 0;
    // Fills the card fields from the records of card 0..15. Sends nothing to the card.
    virtual void ShowCardParams(std::uint8_t card) = 0;
};

} // namespace kelmor
