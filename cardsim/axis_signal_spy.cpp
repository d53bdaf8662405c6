/*
 * Samples chosen signals of one axis at a fixed interval of cycles and packs them into 16-bit
 * words. chooseItems must come first, since switchOn refuses to start without an axis and a
 * signal; after that sampleDue counts the cycles and takeSample builds the words.
 */
#include "axis_signal_spy.h"

#include "axis.h"

#include "platform/dsp_memory_layout.h"

#include <cmath>
#include <limits>

namespace cardsim {
namespace {

using qxprotocol::data_log::kSpyChannelStride;
using qxprotocol::data_log::kSpyFirstChannelBase;
constexpr std::uint16_t kAllSignals = (1u << AxisSignalSpy::kSignalCount) - 1;
constexpr double kFixedPointOne = 65536.0;

// Cuts off the fraction, so -1.7 becomes -1, and holds the result within 32 bits. A NaN fails the
// first comparison and gives the largest value.
std::int32_t clampedWhole(double value) {
    constexpr double kLargest = std::numeric_limits<std::int32_t>::max();
    constexpr double kSmallest = std::numeric_limits<std::int32_t>::min();
    if (!(value < kLargest)) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (!(value > kSmallest)) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(std::trunc(value));
}

} // namespace

// The low word holds the channel base and the high word the signal mask. The base must lie a whole
// number of strides above the first: two strides give axis 2, one stride plus 1 is refused. A
// refusal also switches sampling off.
bool AxisSignalSpy::chooseItems(std::int32_t argument) {
    const auto base = static_cast<std::uint16_t>(argument & 0xFFFF);
    const auto mask = static_cast<std::uint16_t>((static_cast<std::uint32_t>(argument) >> 16));
    const int axis = (base - kSpyFirstChannelBase) / kSpyChannelStride;
    if (base < kSpyFirstChannelBase || (base - kSpyFirstChannelBase) % kSpyChannelStride != 0 ||
        axis >= 4) {
        axis_ = -1;
        mask_ = 0;
        on_ = false;
        return false;
    }
    axis_ = axis;
    mask_ = static_cast<std::uint16_t>(mask & kAllSignals);
    return true;
}

bool AxisSignalSpy::switchOn(std::int32_t argument) {
    on_ = argument > 0 && axis_ >= 0 && mask_ != 0;
    interval_ = argument;
    // Makes the next sampleDue call take a sample at once.
    cyclesToSample_ = 0;
    return on_;
}

void AxisSignalSpy::reset() {
    *this = AxisSignalSpy();
}

// Counts calls, so it must be called once per cycle. With an interval of 3, calls 1, 4 and 7 are
// due.
bool AxisSignalSpy::sampleDue() {
    if (!on_) {
        return false;
    }
    if (cyclesToSample_ > 0) {
        --cyclesToSample_;
        return false;
    }
    cyclesToSample_ = interval_ - 1;
    return true;
}

// The order of this table fixes the meaning of the mask bits. Mask 5 selects actual position and
// following error and returns 4 words, low word first: 0x00012345 is stored as 0x2345, 0x0001.
std::size_t AxisSignalSpy::takeSample(const Axis& axis, Sample& words) const {
    const std::int32_t values[kSignalCount] = {
        clampedWhole(static_cast<double>(axis.actualPosition())),
        clampedWhole(axis.actualVelocity() * kFixedPointOne),
        clampedWhole(axis.commandedPosition() - static_cast<double>(axis.actualPosition())),
        clampedWhole(std::round(axis.commandedPosition())),
        clampedWhole(axis.commandedVelocity() * kFixedPointOne),
        clampedWhole(axis.commandedAcceleration() * kFixedPointOne),
    };
    std::size_t count = 0;
    for (int signal = 0; signal < kSignalCount; ++signal) {
        if ((mask_ & (1u << signal)) == 0) {
            continue;
        }
        const auto value = static_cast<std::uint32_t>(values[signal]);
        words[count++] = static_cast<std::uint16_t>(value & 0xFFFF);
        words[count++] = static_cast<std::uint16_t>(value >> 16);
    }
    return count;
}

} // namespace cardsim
