// The simulated card's DSP memories, loader handshake, interrupt-control register and data
// log, driven through its registers as the library drives them.
#include "cardsim/dsp_module.h"
#include "cardsim/dsp_port.h"
#include "cardsim/sim_card.h"

#include "platform/card_protocol.h"
#include "platform/dsp_memory_layout.h"

#include <gtest/gtest.h>

namespace {

using cardsim::readCardRegister;
using cardsim::writeCardRegister;

constexpr std::uint16_t kCodeReset = qxprotocol::codes::kReset;
constexpr std::uint16_t kCodeAxis1 = qxprotocol::codes::kAxis1;

// Each test gets a fresh card of its own and works on it without the library or a clock. Commands
// go in as packets, memory and control words through the registers or the direct read and write
// helpers, and time passes only when a test calls catchUp with a time in microseconds.
class DspModuleTest : public ::testing::Test {
protected:
    cardsim::SimCard card{0, cardsim::SimCardSettings{}};

    // One command as the library sends it; the reply word.
    std::int32_t command(std::uint16_t code, std::uint16_t argWords, std::uint16_t replyWords) {
        // The packet takes the reply length before the argument length, the reverse of this
        // function's parameters.
        cardsim::CommandPacket packet{code, replyWords, argWords, 0, 0, 0};
        card.handleCommand(packet);
        return packet.reply;
    }
    void setUpper(std::uint16_t address, std::uint16_t value) {
        // A program word has 24 bits and these helpers use its upper sixteen: 0x1234 is stored as
        // 0x123400. Writing this way clears the low byte.
        cardsim::writeProgramWord(card, address, static_cast<std::uint32_t>(value) << 8);
    }
    std::uint16_t upper(std::uint16_t address) {
        return static_cast<std::uint16_t>(cardsim::readProgramWord(card, address) >> 8);
    }
};

TEST_F(DspModuleTest, TheDataRegisterMovesOnAfterEachDataWordAndEachWholeProgramWord) {
    // The 0x4000 bit selects data memory and the rest is the address. Three words from 0x3FFE land
    // at 0x3FFE, 0x3FFF and, after the wrap, 0.
    writeCardRegister(card, cardsim::kRegisterDspAddress, 0x4000 | 0x3FFE);
    for (const std::uint16_t word : {0x1111, 0x2222, 0x3333}) {
        writeCardRegister(card, cardsim::kRegisterDspData, word);
    }
    EXPECT_EQ(cardsim::readDataWord(card, 0x3FFE), 0x1111);
    EXPECT_EQ(cardsim::readDataWord(card, 0x3FFF), 0x2222);
    EXPECT_EQ(cardsim::readDataWord(card, 0), 0x3333) << "the address wraps in its memory";

    // Without the 0x4000 bit the address is in program memory, where each word takes two writes:
    // the upper sixteen bits, then the low byte. 0xABCD and 0x12EF make 0xABCDEF, the 0x12 being
    // ignored.
    writeCardRegister(card, cardsim::kRegisterDspAddress, 7);
    for (const std::uint16_t part : {0xABCD, 0x12EF, 0x0102, 0x0003}) {
        writeCardRegister(card, cardsim::kRegisterDspData, part);
    }
    EXPECT_EQ(cardsim::readProgramWord(card, 7), 0xABCDEFu) << "only the low byte counts";
    EXPECT_EQ(cardsim::readProgramWord(card, 8), 0x010203u);
    EXPECT_EQ(cardsim::readDataWord(card, 7), 0) << "data memory untouched";
}

TEST_F(DspModuleTest, SelectingAnAddressStartsAProgramWordAtItsUpperPart) {
    cardsim::writeProgramWord(card, 3, 0x445566);
    writeCardRegister(card, cardsim::kRegisterDspAddress, 3);
    EXPECT_EQ(readCardRegister(card, cardsim::kRegisterDspData), 0x4455);
    // Only the upper part has been read so far. Selecting the address again drops that half-way
    // state; without it the next read would give 0x66.
    writeCardRegister(card, cardsim::kRegisterDspAddress, 3);
    EXPECT_EQ(readCardRegister(card, cardsim::kRegisterDspData), 0x4455);
    EXPECT_EQ(readCardRegister(card, cardsim::kRegisterDspData), 0x66);
    // The address moves on only after the low part, so one whole word read from 3 leaves it at 4.
    EXPECT_EQ(readCardRegister(card, cardsim::kRegisterDspAddress), 4);
}

TEST_F(DspModuleTest, TheLoaderHoldsTheFirmwareUntilProgramWordZeroIsWritten) {
    EXPECT_EQ(readCardRegister(card, cardsim::kRegisterLoaderHandshake), cardsim::kFirmwareRunning);
    // Writing to the handshake register hands the card to the loader, which then answers commands
    // with 0 until it is released.
    writeCardRegister(card, cardsim::kRegisterLoaderHandshake, 0);
    EXPECT_EQ(readCardRegister(card, cardsim::kRegisterLoaderHandshake), cardsim::kLoaderWaiting);
    EXPECT_EQ(command(kCodeReset, 0, 2), 0) << "no identity while loading";
    EXPECT_EQ(command(kCodeAxis1, 2, 1), 0) << "commands refused while loading";

    cardsim::writeProgramWord(card, 1, 0x123456);
    // Word 1 was written first without releasing the loader. Word 0 must therefore come last in a
    // download, since completing it starts the firmware.
    writeCardRegister(card, cardsim::kRegisterDspAddress, 0);
    writeCardRegister(card, cardsim::kRegisterDspData, 0x0102);
    EXPECT_EQ(readCardRegister(card, cardsim::kRegisterLoaderHandshake), cardsim::kLoaderWaiting)
        << "the upper part alone starts nothing";
    writeCardRegister(card, cardsim::kRegisterDspData, 0x03);
    EXPECT_EQ(readCardRegister(card, cardsim::kRegisterLoaderHandshake), cardsim::kFirmwareRunning);
    EXPECT_EQ(static_cast<std::uint32_t>(command(kCodeReset, 0, 2)), cardsim::kCardIdentityWord);
    EXPECT_EQ(cardsim::readProgramWord(card, 0), 0x010203u);
}

// The loader refuses every command, the items a segment header announced included.
TEST_F(DspModuleTest, TheLoaderRefusesEvenTheNextItemOfASegmentBeingRead) {
    // One item as a command of two argument words and one reply word; a zero in the low half of
    // the reply is a refusal.
    const auto item = [this](std::uint16_t code, std::int32_t argument) {
        cardsim::CommandPacket packet{code, 1, 2, 0, 0, argument};
        card.handleCommand(packet);
        return packet.reply & 0xFFFF;
    };
    namespace coord = qxprotocol::coord;
    // The header announces three reals, and the next item opens the first of them, so the parser
    // is in the middle of a real when the loader takes over.
    ASSERT_NE(item(coord::kLineHeader2, coord::kHeaderUnitsPerReal * 3), 0);
    ASSERT_NE(item(coord::kReciprocalLength, 0x40000000), 0) << "the mantissa of 1/length";
    writeCardRegister(card, cardsim::kRegisterLoaderHandshake, 0);
    EXPECT_EQ(item(coord::kReciprocalLength, -30), 0) << "its exponent, while the loader waits";
}

TEST_F(DspModuleTest, AHardResetKeepsTheMemoriesAndClearsTheControlRegisters) {
    cardsim::writeProgramWord(card, 0x100, 0xA5A5A5);
    cardsim::writeDataWord(card, 0x100, 0x5A5A);
    writeCardRegister(card, cardsim::kRegisterInterruptControl, 0x0007);
    EXPECT_EQ(readCardRegister(card, cardsim::kRegisterInterruptControl), 0x0007);
    writeCardRegister(card, cardsim::kRegisterLoaderHandshake, 0);
    // The hard reset ends the loader's wait by itself, without program word 0 being written, and
    // both memories keep their contents.
    writeCardRegister(card, cardsim::kRegisterHardReset, 0);
    EXPECT_EQ(readCardRegister(card, cardsim::kRegisterInterruptControl), 0);
    EXPECT_EQ(readCardRegister(card, cardsim::kRegisterLoaderHandshake), cardsim::kFirmwareRunning);
    EXPECT_EQ(cardsim::readProgramWord(card, 0x100), 0xA5A5A5u);
    EXPECT_EQ(cardsim::readDataWord(card, 0x100), 0x5A5A);
}

TEST_F(DspModuleTest, TheDataLogFillsOneBufferAndMovesOnToTheOtherOnceItIsFree) {
    namespace Log = qxprotocol::data_log;
    const std::int64_t cycle = card.firmware().sampleTimeMicroseconds();
    // Bringing the card to time 0 before the flag goes on makes the counts exact: three cycles
    // later the buffer holds three words.
    card.catchUp(0);
    setUpper(Log::kFlagAddress, Log::kLogOn | Log::kFillingA);
    card.catchUp(cycle * 3);
    EXPECT_EQ(upper(Log::kBufferACount), 3);
    // The logged words follow the count word directly, and here two neighbouring ones differ by
    // exactly 1, so no cycle was skipped or logged twice.
    EXPECT_EQ(upper(Log::kBufferACount + 2), upper(Log::kBufferACount + 1) + 1);

    // A full buffer is handed over and filling goes on in B.
    card.catchUp(cycle * (Log::kBufferCapacity + 2));
    EXPECT_EQ(upper(Log::kFlagAddress), Log::kLogOn | Log::kReadyA | Log::kFillingB);
    EXPECT_EQ(upper(Log::kBufferACount), Log::kBufferCapacity);
    EXPECT_EQ(upper(Log::kBufferBCount), 2);

    // B full while A has not been taken: words are dropped, nothing is overwritten.
    card.catchUp(cycle * (3 * Log::kBufferCapacity));
    EXPECT_EQ(upper(Log::kFlagAddress), Log::kLogOn | Log::kReadyA | Log::kFillingB);
    EXPECT_EQ(upper(Log::kBufferBCount), Log::kBufferCapacity);
    EXPECT_EQ(upper(Log::kBufferACount), Log::kBufferCapacity);

    // Once the host has taken A, B is handed over and A filled again.
    setUpper(Log::kBufferACount, 0);
    setUpper(Log::kFlagAddress, Log::kLogOn | Log::kFillingB);
    // One more cycle is enough: full B is handed over and that cycle's word becomes the first in
    // A.
    card.catchUp(cycle * (3 * Log::kBufferCapacity + 1));
    EXPECT_EQ(upper(Log::kFlagAddress), Log::kLogOn | Log::kReadyB | Log::kFillingA);
    EXPECT_EQ(upper(Log::kBufferACount), 1);
}

TEST_F(DspModuleTest, TheDataLogRecordsNothingWhileItIsOff) {
    namespace Log = qxprotocol::data_log;
    const std::int64_t cycle = card.firmware().sampleTimeMicroseconds();
    card.catchUp(0);
    setUpper(Log::kFlagAddress, Log::kFillingA);
    card.catchUp(cycle * 10);
    // Now the log is on but neither buffer is marked as being filled. Recording needs both bits,
    // so the counts stay 0 here as well.
    setUpper(Log::kFlagAddress, Log::kLogOn);
    card.catchUp(cycle * 20);
    EXPECT_EQ(upper(Log::kBufferACount), 0);
    EXPECT_EQ(upper(Log::kBufferBCount), 0);
}

} // namespace
