/*
 * Collects raised interrupt bits in one word that take() hands over and clears, and restarts the
 * tick count with each new period.
 */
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

std::uint16_t InterruptSource::take() {
    const std::uint16_t word = raised_;
    raised_ = 0;
    return word;
}

} // namespace cardsim
