// A segment, map or position block being built: confirmed list items in a fixed array, sent
// in one go with SendCommandList.
#pragma once

#include "dsp_real.h"

#include <array>
#include <cstdint>

namespace qx820 {

class CommandItems {
public:
    // The longest block: a map with its point and limits.
    static constexpr int kCapacity = 27;

    void add(std::uint16_t code, std::int32_t argument);
    // A real as two items of the same code, mantissa then exponent. A real the card cannot
    // carry (NaN, infinite) marks the block as not sendable. In this header: every real of
    // every segment passes here, and out of line (not inlined at link time) it cost a
    // simulated run about 0.5 % more instructions per block (callgrind, bench_nc_run).
    void addReal(std::uint16_t code, double value) {
        const auto real = EncodeDspReal(value);
        if (!real || count_ + 2 > kCapacity) {
            sendable_ = false;
            return;
        }
        codes_[static_cast<std::size_t>(count_)] = code;
        codes_[static_cast<std::size_t>(count_) + 1] = code;
        PutDspReal(*real, &arguments_[static_cast<std::size_t>(count_)]);
        count_ += 2;
    }
    // False when a real could not be encoded; such a block is not sent.
    bool sendable() const { return sendable_; }
    int count() const { return count_; }
    std::uint16_t code(int item) const { return static_cast<std::uint16_t>(codes_[item]); }
    std::int32_t argument(int item) const { return arguments_[item]; }
    // SendCommandList's result (0, 1 or -1), or 7 with nothing sent when the block is not
    // sendable.
    std::int16_t send() const;

private:
    // Only the first count_ items are ever read, so the arrays are left as they come: a
    // segment is built for every block.
    std::array<std::int32_t, kCapacity> codes_;
    std::array<std::int32_t, kCapacity> arguments_;
    int count_ = 0;
    bool sendable_ = true;
};

} // namespace qx820
