/*
 * Plays one card: it unpacks command packets, register requests and background blocks, passes them
 * to the firmware model and packs the answers. runCyclesUntil() turns elapsed clock time into
 * whole firmware cycles. Counters in faults_ can falsify or refuse answers on the way. Background
 * entries take the same route as single command packets, so both are answered alike.
 */
#include "sim_card.h"

#include "platform/card_protocol.h"
#include "platform/clock.h"

#include <algorithm>
#include <cstring>

namespace cardsim {

using namespace qxprotocol;

SimCard::SimCard(int cardNumber, const SimCardSettings& settings)
    : cardNumber_(cardNumber), settings_(settings), firmware_(settings) {}

void SimCard::runCyclesUntil(std::int64_t nowMicroseconds) {
    // The first call, or a clock that went backwards, only sets the reference time and runs no
    // cycles.
    if (lastCycleTime_ < 0 || nowMicroseconds < lastCycleTime_) {
        lastCycleTime_ = nowMicroseconds;
        return;
    }
    const std::int64_t cycleLength = firmware_.sampleTimeMicroseconds();
    const std::int64_t elapsed = nowMicroseconds - lastCycleTime_;
    if (elapsed < cycleLength) {
        return;
    }
    const std::int64_t cycles = elapsed / cycleLength;
    firmware_.runCycles(cycles);
    // Advances by whole cycles instead of to the present, so the remainder counts next time: with
    // a cycle of 250 and 620 elapsed, 2 cycles run and 120 are carried over.
    lastCycleTime_ += cycles * cycleLength;
}

std::int32_t SimCard::answerConfirmedCommand(std::uint16_t code, std::int32_t argument) {
    const std::uint16_t echo = qxprotocol::confirmationEcho(code, argument);
    if (faults_.wrongEchoes > 0) {
        // A garbled item: the card did not take it and answers something else.
        --faults_.wrongEchoes;
        // Adding 1 to 0xFFFF would wrap to 0, which is the answer for a refused command, so that
        // case uses 2.
        const std::uint16_t wrong = echo == 0xFFFF ? 2 : static_cast<std::uint16_t>(echo + 1);
        return wrong;
    }
    // A code listed as refused is rejected before the firmware sees it, so it has no effect on the
    // card's state.
    if ((!faults_.refusedCodes.empty() && faults_.refusedCodes.count(code) != 0) ||
        !firmware_.execute(code, argument)) {
        return 0;
    }
    return echo;
}

bool SimCard::exchangeCommand(const void* in, void* out) {
    CommandPacket packet;
    // Working on a copy allows in and out to be the same buffer and asks no alignment of either.
    std::memcpy(&packet, in, sizeof packet);
    catchUp(qxplatform::nowMicroseconds());
    const bool handled = handleCommand(packet);
    std::memcpy(out, &packet, sizeof packet);
    return handled;
}

bool SimCard::handleCommand(CommandPacket& packet) {
    // Every confirmed command travels with two argument words and one reply word.
    const bool confirmed = packet.argWords == 2 && packet.replyWords == 1;
    putReply(packet, confirmed ? answerConfirmedCommand(packet.code, packet.argument)
                               : answerUnconfirmed(packet));
    // A refused command still counts as a handled request; the refusal shows only in the reply.
    return true;
}

std::int32_t SimCard::answerUnconfirmed(const CommandPacket& packet) {
    if (packet.code == codes::kResynchronise) {
        firmware_.resynchronise();
        return 0;
    }
    // With one argument word only the low half counts: 0x12345 is passed on as 0x2345.
    std::int32_t reply = firmware_.query(
        packet.code, packet.argWords == 1 ? (packet.argument & 0xFFFF) : packet.argument);
    if (packet.code == codes::kReset && faults_.wrongIdentities != 0) {
        // A positive count is used up one by one, while a negative one falsifies every such reply
        // until it is changed.
        if (faults_.wrongIdentities > 0) {
            --faults_.wrongIdentities;
        }
        reply = ~reply;
    }
    return reply;
}

// The reply field carries as many words as were asked for; the rest stays as it came.
void SimCard::putReply(CommandPacket& packet, std::int32_t reply) {
    // A one-word reply replaces the low half only: a field of 0x11112222 and a reply of 0x33334444
    // give 0x11114444.
    if (packet.replyWords == 1) {
        packet.reply =
            static_cast<std::int32_t>((static_cast<std::uint32_t>(packet.reply) & 0xFFFF0000u) |
                                      (static_cast<std::uint32_t>(reply) & 0xFFFFu));
    } else if (packet.replyWords >= 2) {
        packet.reply = reply;
    }
}

// Leaves registers_ alone, so values written earlier, and the write that caused the reset, can
// still be read back.
void SimCard::hardReset() {
    firmware_.reset();
    backgroundResult_.clear();
    interruptWord_ = 0;
}

bool SimCard::handleRegister(RegisterPacket& packet) {
    if (packet.registerNumber >= kRegisterCount) {
        return false;
    }
    if (packet.direction == kRegisterWrite) {
        // The firmware is asked first; only registers it does not take are kept in registers_, and
        // reads follow the same order.
        if (firmware_.writeRegister(packet.registerNumber, packet.data)) {
            return true;
        }
        registers_[packet.registerNumber] = packet.data;
        if (packet.registerNumber == kRegisterHardReset) {
            hardReset();
        }
    } else if (const auto value = firmware_.readRegister(packet.registerNumber)) {
        packet.data = *value;
    } else {
        packet.data = registers_[packet.registerNumber];
    }
    return true;
}

// Looks only at the stored words, so a write that the firmware took does not show here.
std::uint16_t SimCard::registerValue(std::uint16_t number) const {
    return number < kRegisterCount ? registers_[number] : 0;
}

bool SimCard::setBackgroundCommands(const std::uint8_t* block, std::uint32_t size) {
    if (block == nullptr || size < kBgSetHeaderSize) {
        return false;
    }
    std::uint16_t groupCount = 0;
    std::memcpy(&groupCount, block, sizeof groupCount);
    // Walk the groups against the size handed over, never past it.
    std::uint64_t offset = kBgSetHeaderSize;
    // Collected aside and stored at the end, so a malformed block leaves the previous result in
    // place. Commands of groups already walked have been carried out by then.
    std::vector<std::uint8_t> result;
    for (std::uint16_t group = 0; group < groupCount; ++group) {
        if (offset + kBgGroupHeaderSize > size) {
            return false;
        }
        std::uint16_t entryCount = 0;
        std::memcpy(&entryCount, block + offset + 2, sizeof entryCount);
        offset += kBgGroupHeaderSize;
        // The whole group is checked before its first entry runs. The 64-bit offset keeps the sum
        // from wrapping for large counts.
        if (offset + static_cast<std::uint64_t>(entryCount) * kBgEntrySize > size) {
            return false;
        }
        for (std::uint16_t entry = 0; entry < entryCount; ++entry) {
            CommandPacket packet{};
            std::memcpy(&packet, block + offset, sizeof packet);
            handleCommand(packet);
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(&packet);
            result.insert(result.end(), bytes, bytes + sizeof packet);
            offset += kBgEntrySize;
        }
    }
    backgroundResult_ = std::move(result);
    return true;
}

bool SimCard::readBackgroundResult(std::uint8_t* buffer, std::uint32_t size) {
    if (buffer == nullptr && size > 0) {
        return false;
    }
    // A short buffer gets the beginning and a longer one keeps its tail unchanged. The result is
    // not used up, so it can be read again.
    const std::size_t count = std::min<std::size_t>(size, backgroundResult_.size());
    if (count > 0) {
        std::memcpy(buffer, backgroundResult_.data(), count);
    }
    return true;
}

std::uint16_t SimCard::takeInterruptWord() {
    const std::uint16_t word = interruptWord_ | firmware_.takeInterrupts();
    // Reading clears the card's own word, so its bits are reported once.
    interruptWord_ = 0;
    return word;
}

} // namespace cardsim
