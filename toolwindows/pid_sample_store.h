// The PID assistant's store of sampled signals: a chain of blocks, one per plot tick that
// delivered samples, each holding up to 80 samples of the signals that were sampled.
//
// The store remembers which signals its samples carry (the mask given at start()), so the
// dump and the cursor readout never show values of a signal that was not sampled, whatever
// the check boxes say later. It is bounded: once it holds more than kLimitSamples the oldest blocks
// are dropped whole and droppedSamples() counts them, so a long test cannot exhaust memory. The
// block being filled (the current block) always exists while sampling runs, also after a dump, so a
// tick never writes into a released block.
#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>
#include <deque>
#include <optional>

namespace kelmor {

// The signals in the order they follow one another in a sample and in the mask's bits.
enum PidSignal : int {
    kActualPos = 0,
    kActualVel,
    kActualErr,
    kProfilePos,
    kProfileVel,
    kProfileAcc,
    kPidSignalCount
};

inline bool signalSampled(std::uint16_t mask, int signal) {
    return (mask & (1u << signal)) != 0;
}
// Positions and the error are whole pulses; velocities and the acceleration are reals.
inline bool signalIsWhole(int signal) {
    return signal == kActualPos || signal == kActualErr || signal == kProfilePos;
}

struct TSampleBlock {
    static constexpr int kCapacity = 80;
    std::array<std::int32_t, kCapacity> ActualPos{};
    std::array<double, kCapacity> ActualVel{};
    std::array<std::int32_t, kCapacity> ActualErr{};
    std::array<std::int32_t, kCapacity> ProfilePos{};
    std::array<double, kCapacity> ProfileVel{};
    std::array<double, kCapacity> ProfileAcc{};
    int Count = 0;

    // Stores one signal's 32-bit value; velocities and the acceleration are 16.16.
    void put(int signal, int index, std::int32_t raw);
    double value(int signal, int index) const;
};

class PidSampleStore {
public:
    // One hour at the card's own servo cycle of 200 µs; about 49 minutes at the 162 µs that
    // Kelmor sets by default.
    static constexpr std::int64_t kLimitSamples = 18'000'000;

    // Empties the store and opens the first block for samples of these signals.
    void start(std::uint16_t mask);
    // Empties the store; no block is left.
    void clear();

    bool holdsBlock() const { return !blocks_.empty(); }
    std::uint16_t mask() const { return mask_; }
    // The block the next tick fills (start() or a dump while sampling made one).
    TSampleBlock& current() { return blocks_.back(); }
    // The current block holds its samples: a new one follows it. Returns true when old
    // blocks were dropped to keep within the bound.
    bool closeCurrent();
    // Filled blocks (the current, empty one not counted).
    std::int64_t filledBlocks() const;
    std::int64_t heldSamples() const { return heldSamples_; }
    std::int64_t droppedSamples() const { return droppedSamples_; }

    // Sample n (1-based, counted from the start of sampling) when it is still held.
    const TSampleBlock* find(std::int64_t n, int& index) const;

    // The dump's text: a header line of the headings of the ticked signals that were sampled,
    // then one line per held sample, every line ended by CR LF.
    QByteArray dumpText(std::uint16_t ticked) const;
    // After a dump: the samples are gone; while sampling a fresh current block stays.
    void releaseAfterDump(bool sampling);

    // Lets tests put a known store in place.
    void setLimitForTest(std::int64_t limit) { limit_ = limit; }

private:
    std::deque<TSampleBlock> blocks_;
    std::uint16_t mask_ = 0;
    std::int64_t heldSamples_ = 0;
    std::int64_t droppedSamples_ = 0;
    std::int64_t limit_ = kLimitSamples;
};

} // namespace kelmor
