#include "command_items.h"

#include "transport.h"

namespace qx820 {
namespace {
// The result for a block with a real the card cannot carry: an argument out of range.
constexpr std::int16_t kNotSendable = 7;
} // namespace

void CommandItems::add(std::uint16_t code, std::int32_t argument) {
    if (count_ >= kCapacity) {
        sendable_ = false;
        return;
    }
    codes_[static_cast<std::size_t>(count_)] = code;
    arguments_[static_cast<std::size_t>(count_)] = argument;
    ++count_;
}

std::int16_t CommandItems::send() const {
    if (!sendable_) {
        return kNotSendable;
    }
    return SendCommandList(static_cast<std::int16_t>(count_), codes_.data(), arguments_.data());
}

} // namespace qx820
