#include "interrupt_source.h"

namespace cardsim {

void InterruptSource::reset() {
    timerMode_ = false;
    period_ = 0;
    cyclesSinceTick_ = 0;
    raised_ = 0;
}

void InterruptSource::setPeriod(std::uint16_t cycles) {
    period_ = cycles;
    cyclesSinceTick_ = 0;
}

void InterruptSource::axisEvents(int axis, std::uint16_t newBits, std::uint16_t mask) {
    if (!timerMode_ && (newBits & mask) != 0) {
        raised_ = static_cast<std::uint16_t>(raised_ | (1u << axis));
    }
}

void InterruptSource::advance(std::int64_t cycles) {
    if (!timerMode_ || period_ == 0) {
        return;
    }
    cyclesSinceTick_ += cycles;
    if (cyclesSinceTick_ >= period_) {
        cyclesSinceTick_ %= period_;
        raised_ = static_cast<std::uint16_t>(raised_ | kTimerInterruptBit);
    }
}

std::uint16_t InterruptSource::take() {
    const std::uint16_t word = raised_;
    raised_ = 0;
    return word;
}

} // namespace cardsim
