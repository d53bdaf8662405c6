// The firmware's signal spy: while it is on, every chosen servo cycle it writes one sample of
// an axis's signals into the data log (dsp_data_log.h), so that the host can plot how the
// servo loop follows.
//
// Command 70 (spy items) carries the channel base in its low half and the signal mask in its
// high half. The channel base names the axis: 0x500 axis 1, 0x600 axis 2, 0x700 axis 3, 0x800
// axis 4; another base leaves nothing chosen (the card still takes the command). Mask bits, in the
// order the signals follow one another in a sample: 0 actual position, 1 actual velocity, 2
// following error, 3 profile position, 4 profile velocity, 5 profile acceleration. Each signal
// takes two words, low word first: positions and the error as signed pulses, velocities and the
// acceleration as signed 16.16 fixed point (pulses per cycle, per cycle²).
//
// Command 71 with a positive value switches the spy on, one sample every that many cycles,
// and starts the log afresh in buffer A; 0 or a negative value switches it off. The same code
// sets the pulse width of a pulse card's axis, so the spy starts only once items are chosen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace cardsim {

class Axis;

class AxisSignalSpy {
public:
    static constexpr int kSignalCount = 6;
    static constexpr std::size_t kMaxSampleWords = 2 * kSignalCount;
    using Sample = std::array<std::uint16_t, kMaxSampleWords>;

    // Command 70: false for a base that names no axis (nothing is chosen then).
    bool chooseItems(std::int32_t argument);
    // Command 71: true when the spy was switched on (the log is to start afresh).
    bool switchOn(std::int32_t argument);
    void reset();

    bool isOn() const { return on_; }
    // The 0-based axis spied on.
    int axis() const { return axis_; }
    // Counts one servo cycle; true when this cycle takes a sample.
    bool sampleDue();
    // The axis's sample; returns the number of words written.
    std::size_t takeSample(const Axis& axis, Sample& words) const;

private:
    int axis_ = -1;
    std::uint16_t mask_ = 0;
    std::int32_t interval_ = 0;
    std::int32_t cyclesToSample_ = 0;
    bool on_ = false;
};

} // namespace cardsim
