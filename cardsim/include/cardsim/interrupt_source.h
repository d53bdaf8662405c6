// Where the simulated card's interrupts come from: in event mode an axis raises its bit of
// the interrupt word when a status event that its mask enables occurs; in timer mode the
// timer bit comes every period servo cycles. The driver collects the word (SimCard).
#pragma once

#include "platform/export.h"

#include <cstdint>

namespace cardsim {

// Bits of the interrupt word: axis n (0-based) is bit n; the timer is bit 15.
inline constexpr std::uint16_t kTimerInterruptBit = 0x8000;

class QXPLATFORM_API InterruptSource {
public:
    void reset();
    // Timer mode (true) or event mode (false).
    void setTimerMode(bool timer) { timerMode_ = timer; }
    bool timerMode() const { return timerMode_; }
    // The timer period in servo cycles; 0 stops the timer.
    void setPeriod(std::uint16_t cycles);
    std::uint16_t period() const { return period_; }

    // Status bits that have just been set on an axis, and that axis's mask.
    void axisEvents(int axis, std::uint16_t newBits, std::uint16_t mask) {
        if (!timerMode_ && (newBits & mask) != 0) {
            raised_ = static_cast<std::uint16_t>(raised_ | (1u << axis));
        }
    }
    // The timer over this many servo cycles.
    void advance(std::int64_t cycles) {
        if (!timerMode_ || period_ == 0) {
            return;
        }
        cyclesSinceTick_ += cycles;
        if (cyclesSinceTick_ >= period_) {
            cyclesSinceTick_ %= period_;
            raised_ = static_cast<std::uint16_t>(raised_ | kTimerInterruptBit);
        }
    }
    // The bits raised since the last call.
    std::uint16_t take();

private:
    bool timerMode_ = false;
    std::uint16_t period_ = 0;
    std::int64_t cyclesSinceTick_ = 0;
    std::uint16_t raised_ = 0;
};

} // namespace cardsim
