/*
 * Carries commands, register accesses and driver requests to the current card, opening it first
 * where needed. Commands run from SendCommand or SendCommandList through QueryCommand, which fills
 * the shared command packet and lets the driver answer in place; lastReply reads the answer there.
 * A reply therefore lasts only until the next query, and calls must not overlap. Confirmed
 * commands are compared with an expected echo and repeated on a mismatch, whereas a register
 * access is tried once.
 */
#include "transport.h"

#include "link_state.h"

namespace qx820 {
namespace {

using qxprotocol::kLargestArgument;
constexpr int kCommandAttempts = 3;
constexpr int kListItemAttempts = 4;

qxplatform::DeviceHandle currentCardHandle() {
    const LinkState& link = linkState();
    // currentCard indexes the array unchecked, so it must stay within 0..kCardCount-1.
    return link.cardHandles[static_cast<std::size_t>(link.currentCard)];
}

bool currentCardOpen() {
    return qxplatform::isValidDeviceHandle(currentCardHandle());
}

void fillCommandPacket(std::uint16_t code, std::int32_t argument, std::uint16_t argWords,
                       std::uint16_t replyWords) {
    TCardCommandPacket& packet = linkState().commandPacket;
    packet.code = code;
    packet.replyWords = replyWords;
    packet.argWords = argWords;
    packet.reserved = 0;
    // Cleared so that the answer to an earlier command cannot be taken for this one's.
    packet.reply = 0;
    packet.argument = argument;
}

// The register packet as it stands (its data word is the caller's to set), to the current
// card after opening it: the packet's data word, or -1.
std::int32_t sendRegisterPacket(std::uint16_t registerNumber, std::uint16_t direction) {
    TCardRegisterPacket& packet = linkState().registerPacket;
    packet.registerNumber = registerNumber;
    packet.direction = direction;
    packet.count = 1;
    if (EnsureOpen() != 0) {
        return -1;
    }
    if (!qxplatform::deviceIoControlInPlace(currentCardHandle(), qxprotocol::kIoctlRegister,
                                            &packet, sizeof packet)) {
        return -1;
    }
    return packet.data;
}

} // namespace

int EnsureOpen() {
    // Any result of QX_Open other than 0 counts as failure for the callers here.
    return currentCardOpen() ? 0 : QX_Open();
}

int QueryCommand(std::uint16_t code, std::int32_t argument, std::uint16_t argWords,
                 std::uint16_t replyWords) {
    if (!currentCardOpen()) {
        // The packet holds the request while the card opens; opening runs the reset handshake
        // through the same packet, so it is filled again after.
        fillCommandPacket(code, argument, argWords, replyWords);
        if (QX_Open() != 0) {
            return -1;
        }
    }
    fillCommandPacket(code, argument, argWords, replyWords);
    TCardCommandPacket& packet = linkState().commandPacket;
    return qxplatform::deviceIoControlInPlace(currentCardHandle(), qxprotocol::kIoctlCommand,
                                              &packet, sizeof packet)
               ? 0
               : -1;
}

std::int32_t lastReply() {
    // Valid after a successful QueryCommand; copy it before the next one, which clears it.
    return linkState().commandPacket.reply;
}

std::int16_t SendCommand(std::uint16_t code, std::int32_t argument) {
    // The jerk command's argument must not be negative.
    if (code == qxprotocol::codes::kSetJerk && argument < 0) {
        return crBadArgument;
    }
    // Checked before the first query, so a refused argument causes no traffic and does not open
    // the card.
    if (argument < -kLargestArgument || argument > kLargestArgument) {
        return crBadArgument;
    }
    const std::uint16_t echo = qxprotocol::confirmationEcho(code, argument);
    // Only a wrong echo is tried again: a failed request or a zero reply ends the call at once,
    // and the third wrong echo gives crLinkError.
    for (int attempt = 0; attempt < kCommandAttempts; ++attempt) {
        if (QueryCommand(code, argument, 2, 1) != 0) {
            return crLinkError;
        }
        // One reply word was asked for, so the upper half is masked off before comparing.
        const auto reply = static_cast<std::uint16_t>(lastReply() & 0xFFFF);
        if (reply == 0) {
            return crRefused;
        }
        if (reply == echo) {
            return crOk;
        }
    }
    return crLinkError;
}

std::int16_t SendCommandList(std::int16_t count, const std::int32_t* codes,
                             const std::int32_t* arguments) {
    // Items go out one by one, each confirmed before the next. When one fails, those before it
    // have already been accepted by the card and are not taken back. A count of 0 gives crOk.
    // SendCommand's argument limits are not applied here.
    for (std::int16_t item = 0; item < count; ++item) {
        const auto code = static_cast<std::uint16_t>(codes[item] & 0xFFFF);
        const std::int32_t argument = arguments[item];
        const std::uint16_t echo = qxprotocol::confirmationEcho(code, argument);
        bool confirmed = false;
        for (int attempt = 0; attempt < kListItemAttempts && !confirmed; ++attempt) {
            if (QueryCommand(code, argument, 2, 1) != 0) {
                return crLinkError;
            }
            const auto reply = static_cast<std::uint16_t>(lastReply() & 0xFFFF);
            if (reply == echo) {
                confirmed = true;
            } else if (reply == 0) {
                // A refusal is final, while any other wrong reply leads to a resynchronising
                // command before the next of up to four attempts.
                return crRefused;
            } else if (QueryCommand(qxprotocol::codes::kResynchronise, 0, 0, 0) != 0) {
                return crLinkError;
            }
        }
        if (!confirmed) {
            return crLinkError;
        }
    }
    return crOk;
}

std::int32_t ReadRegister(std::uint16_t registerNumber) {
    // A read leaves the data word as it is: the card puts the register's value there.
    return sendRegisterPacket(registerNumber, qxprotocol::kRegisterRead);
}

std::int32_t WriteRegister(std::uint16_t registerNumber, std::uint16_t value) {
    // Has to be set before the call, which fills in the other fields and sends the data word as it
    // finds it.
    linkState().registerPacket.data = value;
    return sendRegisterPacket(registerNumber, qxprotocol::kRegisterWrite);
}

bool DriverRequest(std::uint32_t ioctlCode, const void* in, std::uint32_t inSize, void* out,
                   std::uint32_t outSize) {
    // False stands both for a card that could not be opened and for a failed request.
    if (EnsureOpen() != 0) {
        return false;
    }
    return qxplatform::deviceIoControl(currentCardHandle(), ioctlCode, in, inSize, out, outSize,
                                       nullptr);
}

} // namespace qx820
