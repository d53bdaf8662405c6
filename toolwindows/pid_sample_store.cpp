/*
 * Holds a test's samples in a queue of fixed-size blocks, finds one by its number and turns them
 * into text. After start() the caller fills current() through put(), sets its Count and calls
 * closeCurrent(), which adds that count to the total and opens the next block. The held and
 * dropped totals together keep sample numbers stable when old blocks go, and find() relies on
 * this.
 */
#include "pid_sample_store.h"

#include <cstdio>

namespace kelmor {
namespace {

// Raw 16.16 values are divided by this: 98304 / 65536.0 = 1.5. As a double it keeps the fraction.
constexpr double kFixedPointOne = 65536.0;
constexpr const char* kColumnGap = "     ";
constexpr const char* kLineEnd = " \r\n";

// The dump's column order: actual position, actual velocity, actual error, profile position,
// profile velocity, profile acceleration (the mask order).
constexpr const char* kHeadings[kPidSignalCount] = {"Actual Pos",  "Actual Vel",  "Actual Error",
                                                    "Profile Pos", "Profile Vel", "Profile Acc"};

} // namespace

// index must lie in 0..79. Count is not changed here.
void TSampleBlock::put(int signal, int index, std::int32_t raw) {
    const auto at = static_cast<std::size_t>(index);
    switch (signal) {
    case kActualPos: ActualPos[at] = raw; break;
    case kActualVel: ActualVel[at] = raw / kFixedPointOne; break;
    case kActualErr: ActualErr[at] = raw; break;
    case kProfilePos: ProfilePos[at] = raw; break;
    case kProfileVel: ProfileVel[at] = raw / kFixedPointOne; break;
    case kProfileAcc: ProfileAcc[at] = raw / kFixedPointOne; break;
    default: break;
    }
}

double TSampleBlock::value(int signal, int index) const {
    const auto at = static_cast<std::size_t>(index);
    switch (signal) {
    case kActualPos: return ActualPos[at];
    case kActualVel: return ActualVel[at];
    case kActualErr: return ActualErr[at];
    case kProfilePos: return ProfilePos[at];
    case kProfileVel: return ProfileVel[at];
    case kProfileAcc: return ProfileAcc[at];
    default: return 0.0;
    }
}

void PidSampleStore::start(std::uint16_t mask) {
    clear();
    mask_ = mask;
    blocks_.emplace_back();
}

// The signal mask and the limit survive.
void PidSampleStore::clear() {
    blocks_.clear();
    heldSamples_ = 0;
    droppedSamples_ = 0;
}

// Needs an open block, as back() on an empty queue is undefined.
bool PidSampleStore::closeCurrent() {
    heldSamples_ += blocks_.back().Count;
    blocks_.emplace_back();
    bool dropped = false;
    // The new empty block is last and never dropped. With a limit of 100 and two blocks of 80, 160
    // are held, so the first goes and 80 remain.
    while (heldSamples_ > limit_ && blocks_.size() > 1) {
        heldSamples_ -= blocks_.front().Count;
        droppedSamples_ += blocks_.front().Count;
        blocks_.pop_front();
        dropped = true;
    }
    return dropped;
}

std::int64_t PidSampleStore::filledBlocks() const {
    std::int64_t filled = 0;
    for (const TSampleBlock& block : blocks_) {
        filled += block.Count > 0 ? 1 : 0;
    }
    return filled;
}

// With 160 samples dropped, number 165 becomes 5 and is found at index 4 of the oldest block.
// index is left unchanged when the result is null.
const TSampleBlock* PidSampleStore::find(std::int64_t n, int& index) const {
    n -= droppedSamples_;
    if (n < 1) {
        return nullptr;
    }
    for (const TSampleBlock& block : blocks_) {
        if (n <= block.Count) {
            index = static_cast<int>(n - 1);
            return &block;
        }
        n -= block.Count;
    }
    return nullptr;
}

QByteArray PidSampleStore::dumpText(std::uint16_t ticked) const {
    // A ticked signal that was not sampled has no values: it gets no column.
    const std::uint16_t columns = ticked & mask_;
    QByteArray text;
    for (int signal = 0; signal < kPidSignalCount; ++signal) {
        if (signalSampled(columns, signal)) {
            text += kColumnGap;
            text += kHeadings[signal];
        }
    }
    text += kLineEnd;
    char number[64];
    for (const TSampleBlock& block : blocks_) {
        for (int index = 0; index < block.Count; ++index) {
            for (int signal = 0; signal < kPidSignalCount; ++signal) {
                if (!signalSampled(columns, signal)) {
                    continue;
                }
                const double value = block.value(signal, index);
                if (signalIsWhole(signal)) {
                    // A double holds any 32-bit integer exactly, so the cast back loses nothing.
                    std::snprintf(number, sizeof number, "%d", static_cast<int>(value));
                } else {
                    std::snprintf(number, sizeof number, "%.4f", value);
                }
                text += kColumnGap;
                text += number;
            }
            text += kLineEnd;
        }
    }
    return text;
}

void PidSampleStore::releaseAfterDump(bool sampling) {
    // Includes samples dropped earlier: 240 held and 160 dropped give 400, so the next sample is
    // number 401.
    const std::int64_t written = heldSamples_ + droppedSamples_;
    blocks_.clear();
    heldSamples_ = 0;
    // Sample numbers keep counting from the start of sampling.
    droppedSamples_ = written;
    if (sampling) {
        blocks_.emplace_back();
    }
}

} // namespace kelmor
