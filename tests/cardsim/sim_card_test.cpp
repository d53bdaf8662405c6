/*
 * Checks the simulated card at two levels. The first tests hand packets straight to a card object
 * and look at its replies, its stored values and its cycle count. The later ones go through the
 * device layer, where names are opened, requests pass the log and the injected failures, and
 * buffer sizes are checked. Those tests share one simulator, so their fixture configures it before
 * each test and restores the defaults afterwards. Packets are changed in place: the card's answer
 * is read from the same packet that carried the command.
 */
#include "cardsim/simulator.h"

#include "platform/clock.h"
#include "platform/device_requests.h"

#include <gtest/gtest.h>

namespace {

using namespace cardsim;

// Asks for one reply word, the echo, and sends two argument words, so the whole 32-bit argument
// takes part in the checksum.
CommandPacket confirmed(std::uint16_t code, std::int32_t argument) {
    return CommandPacket{code, 1, 2, 0, 0, argument};
}

// Sends no argument words; the default of two reply words suits a 32-bit answer.
CommandPacket query(std::uint16_t code, std::uint16_t replyWords = 2) {
    return CommandPacket{code, replyWords, 0, 0, 0, 0};
}

// An echo fills one word, so the upper half of the reply is left out of the comparison.
std::uint16_t replyWord(const CommandPacket& packet) {
    return static_cast<std::uint16_t>(packet.reply & 0xFFFF);
}

TEST(SimCardTest, ConfirmedCommandsAreEchoedWithTheirChecksum) {
    SimCard card(0, SimCardSettings{true, 1});
    const struct {
        std::uint16_t code;
        std::int32_t argument;
        std::uint16_t echo;
    } cases[] = {{5, 3, 8}, {65, -65536, 64}, {66, 98304, 32835}, {76, 0xFFFF - 75, 1}};
    for (const auto& c : cases) {
        CommandPacket packet = confirmed(c.code, c.argument);
        ASSERT_TRUE(card.handleCommand(packet));
        EXPECT_EQ(replyWord(packet), c.echo) << "code " << c.code;
    }
}

TEST(SimCardTest, UnknownAndRefusedCodesAreAnsweredWithZero) {
    SimCard card(0, SimCardSettings{true, 1});
    CommandPacket unknown = confirmed(0, 0);
    card.handleCommand(unknown);
    EXPECT_EQ(replyWord(unknown), 0);

    // The card normally accepts this code, so the zero reply comes from the fault, and the stored
    // value shows that the refused command had no effect.
    card.faults().refusedCodes.insert(76);
    CommandPacket refused = confirmed(76, 10);
    card.handleCommand(refused);
    EXPECT_EQ(replyWord(refused), 0);
    EXPECT_EQ(card.firmware().storedValue(0, 76), 0);
}

TEST(SimCardTest, AGarbledItemIsNotCarriedOut) {
    SimCard card(0, SimCardSettings{true, 1});
    // The fault covers one command. Its echo is neither 0 nor the right 76 + 10 = 86, and the
    // value is not stored; the same command sent again is confirmed and carried out.
    card.faults().wrongEchoes = 1;
    CommandPacket garbled = confirmed(76, 10);
    card.handleCommand(garbled);
    EXPECT_NE(replyWord(garbled), 0);
    EXPECT_NE(replyWord(garbled), 86);
    EXPECT_EQ(card.firmware().storedValue(0, 76), 0);

    CommandPacket again = confirmed(76, 10);
    card.handleCommand(again);
    EXPECT_EQ(replyWord(again), 86);
    EXPECT_EQ(card.firmware().storedValue(0, 76), 10);
}

TEST(SimCardTest, GettersReadBackWhatTheSelectedAxisWasSet) {
    SimCard card(0, SimCardSettings{true, 1});
    // Codes 50 and 51 select an axis, and the selection holds for the commands after it. So 1234
    // and 98304 go to the axis of code 50 and 99 goes to the axis of code 51, and the order of
    // this array matters.
    CommandPacket packets[] = {confirmed(50, 0), confirmed(76, 1234), confirmed(66, 98304),
                               confirmed(51, 0), confirmed(76, 99)};
    for (CommandPacket& packet : packets) {
        card.handleCommand(packet);
    }
    // The axis of code 51 was selected last, so the first reading gives 99; 1234 appears once code
    // 50 has been sent again.
    CommandPacket kp = query(172, 1);
    card.handleCommand(kp);
    EXPECT_EQ(kp.reply, 99);
    CommandPacket selectThird = confirmed(50, 0);
    card.handleCommand(selectThird);
    CommandPacket kpThird = query(172, 1);
    card.handleCommand(kpThird);
    EXPECT_EQ(kpThird.reply, 1234);
    // 98304 does not fit in 16 bits, so this query needs both reply words.
    CommandPacket velocity = query(162);
    card.handleCommand(velocity);
    EXPECT_EQ(velocity.reply, 98304);
    CommandPacket status = query(54, 1);
    card.handleCommand(status);
    // Bits 12 and 13 of the status hold the selected axis counted from zero, which is 2 after code
    // 50.
    EXPECT_EQ((status.reply >> 12) & 3, 2);
}

TEST(SimCardTest, ReplyWidthsFollowTheRequest) {
    SimCard card(0, SimCardSettings{true, 1});
    CommandPacket identity = query(19, 2);
    card.handleCommand(identity);
    EXPECT_EQ(static_cast<std::uint32_t>(identity.reply), kCardIdentityWord);

    CommandPacket narrow = query(19, 1);
    narrow.reply = 0;
    card.handleCommand(narrow);
    EXPECT_EQ(static_cast<std::uint32_t>(narrow.reply), kCardIdentityWord & 0xFFFF);

    // With no reply words asked for, the card must leave the field alone; the marker value would
    // show a stray write.
    CommandPacket none = query(104, 0);
    none.reply = 0x1234;
    card.handleCommand(none);
    EXPECT_EQ(none.reply, 0x1234);
}

TEST(SimCardTest, TheWrongIdentityFaultCountsDown) {
    SimCard card(0, SimCardSettings{true, 1});
    // The fault is counted: the first identity query uses it up and the second gets the true word.
    card.faults().wrongIdentities = 1;
    CommandPacket first = query(19);
    card.handleCommand(first);
    EXPECT_NE(static_cast<std::uint32_t>(first.reply), kCardIdentityWord);
    CommandPacket second = query(19);
    card.handleCommand(second);
    EXPECT_EQ(static_cast<std::uint32_t>(second.reply), kCardIdentityWord);
}

TEST(SimCardTest, TimeAdvancesInWholeServoCycles) {
    SimCard card(0, SimCardSettings{true, 1});
    // The first call sets the starting time and runs no cycles. A cycle lasts 200 µs, so 750 µs
    // later three are done and 150 µs are left over. The next call comes just 50 µs after that and
    // still completes the fourth, which works only if the remainder is kept.
    card.catchUp(1000);
    EXPECT_EQ(card.firmware().cycleCount(), 0);
    card.catchUp(1000 + 3 * 200 + 150);
    EXPECT_EQ(card.firmware().cycleCount(), 3);
    card.catchUp(1000 + 4 * 200);
    EXPECT_EQ(card.firmware().cycleCount(), 4);

    // 100 µs: 3276 units of 1/32.768 µs in the low half.
    CommandPacket sampleTime = confirmed(43, (320 << 16) + 3276);
    card.handleCommand(sampleTime);
    EXPECT_EQ(card.firmware().sampleTimeMicroseconds(), 100);
    card.catchUp(1000 + 4 * 200 + 1000);
    EXPECT_EQ(card.firmware().cycleCount(), 14);
}

TEST(SimCardTest, RegistersHoldTheirWordsAndRegisterThreeResetsTheCard) {
    SimCard card(0, SimCardSettings{true, 1});
    RegisterPacket write{8, kRegisterWrite, 1, 0, 0xBEEF, 0};
    ASSERT_TRUE(card.handleRegister(write));
    RegisterPacket read{8, kRegisterRead, 1, 0, 0, 0};
    ASSERT_TRUE(card.handleRegister(read));
    EXPECT_EQ(read.data, 0xBEEF);

    CommandPacket kp = confirmed(76, 500);
    card.handleCommand(kp);
    // Writing to this register is what triggers the reset, even with zero as data; the gain of 500
    // stored just before is gone afterwards.
    RegisterPacket reset{kRegisterHardReset, kRegisterWrite, 1, 0, 0, 0};
    card.handleRegister(reset);
    EXPECT_EQ(card.firmware().storedValue(0, 76), 0);

    // Register numbers run from zero, so the count itself is the first one out of range.
    RegisterPacket outOfRange{kRegisterCount, kRegisterRead, 1, 0, 0, 0};
    EXPECT_FALSE(card.handleRegister(outOfRange));
}

TEST(SimCardTest, TheInterruptWordIsClearedByReading) {
    SimCard card(0, SimCardSettings{true, 1});
    card.raiseInterrupt(0x0005);
    EXPECT_EQ(card.takeInterruptWord(), 0x0005);
    EXPECT_EQ(card.takeInterruptWord(), 0);
}

// Adds a type 3 card in slot 2 to the default card in slot 0, leaving a gap at slot 1. The
// destructor restores the defaults because the simulator outlives the test.
class SimulatorDeviceTest : public ::testing::Test {
protected:
    SimulatorDeviceTest() {
        SimSettings settings = defaultSimSettings();
        settings[2] = SimCardSettings{true, 3};
        simulator().configure(settings);
    }
    ~SimulatorDeviceTest() override { simulator().configure(defaultSimSettings()); }
    qxplatform::ScopedVirtualClock clock;
};

TEST_F(SimulatorDeviceTest, DeviceNamesAreTheCardNumberInLowerCaseHex) {
    const struct {
        const char* name;
        bool opens;
    } cases[] = {{"\\\\.\\QX820S00", true},  {"\\\\.\\QX820S02", true},  {"\\\\.\\QX820S01", false},
                 {"\\\\.\\QX820S0F", false}, {"\\\\.\\QX820S10", false}, {"\\\\.\\QX820S0", false},
                 {"QX820S00", false}};
    for (const auto& c : cases) {
        const auto handle = qxplatform::openDevice(c.name);
        EXPECT_EQ(qxplatform::isValidDeviceHandle(handle), c.opens) << c.name;
        qxplatform::closeDevice(handle);
    }
}

TEST_F(SimulatorDeviceTest, ACardOpensOnceUntilItIsClosed) {
    const auto first = qxplatform::openDevice("\\\\.\\QX820S00");
    ASSERT_TRUE(qxplatform::isValidDeviceHandle(first));
    // A card admits one open handle at a time, so the second attempt fails until the first handle
    // is closed.
    EXPECT_EQ(qxplatform::openDevice("\\\\.\\QX820S00"), qxplatform::kInvalidDeviceHandle);
    qxplatform::closeDevice(first);
    const auto again = qxplatform::openDevice("\\\\.\\QX820S00");
    EXPECT_TRUE(qxplatform::isValidDeviceHandle(again));
    qxplatform::closeDevice(again);
}

TEST_F(SimulatorDeviceTest, TheLogIsOffByDefaultAndBoundedWhenOn) {
    const auto handle = qxplatform::openDevice("\\\\.\\QX820S00");
    CommandPacket packet = query(19);
    simulator().log().clear();
    simulator().log().disable();
    qxplatform::deviceIoControl(handle, kIoctlCommand, &packet, 16, &packet, 16, nullptr);
    EXPECT_TRUE(simulator().log().entries().empty());

    // With room for three entries, five commands push out the two oldest. Arguments 3, 4 and 5
    // remain, and the last reply is the echo 76 + 5 = 81.
    simulator().log().enable(3);
    for (std::int32_t argument = 1; argument <= 5; ++argument) {
        CommandPacket command = confirmed(76, argument);
        qxplatform::deviceIoControl(handle, kIoctlCommand, &command, 16, &command, 16, nullptr);
    }
    ASSERT_EQ(simulator().log().entries().size(), 3u);
    EXPECT_EQ(simulator().log().entries().front().argument, 3);
    EXPECT_EQ(simulator().log().entries().back().argument, 5);
    EXPECT_EQ(simulator().log().entries().back().reply, 76 + 5);
    simulator().log().disable();
    qxplatform::closeDevice(handle);
}

TEST_F(SimulatorDeviceTest, ShortBuffersAndUnknownCodesFail) {
    const auto handle = qxplatform::openDevice("\\\\.\\QX820S00");
    CommandPacket packet = query(19);
    EXPECT_FALSE(
        qxplatform::deviceIoControl(handle, kIoctlCommand, &packet, 15, &packet, 16, nullptr));
    EXPECT_FALSE(qxplatform::deviceIoControl(handle, 0x220300, &packet, 16, &packet, 16, nullptr));
    std::uint8_t oneByte = 0;
    EXPECT_FALSE(
        qxplatform::deviceIoControl(handle, kIoctlGetIntr, nullptr, 0, &oneByte, 1, nullptr));
    qxplatform::closeDevice(handle);
}

// The card library sends its command packets in place: they must meet the log, the request
// faults and the checks exactly as requests with two buffers do.
TEST_F(SimulatorDeviceTest, InPlaceRequestsAreAnsweredLoggedAndFailedAsOthers) {
    const auto handle = qxplatform::openDevice("\\\\.\\QX820S00");
    CommandPacket command = confirmed(76, 10);
    EXPECT_TRUE(qxplatform::deviceIoControlInPlace(handle, kIoctlCommand, &command, 16));
    EXPECT_EQ(replyWord(command), 86);

    simulator().log().clear();
    simulator().log().enable(8);
    // The failure hits the first of the two commands sent next. Its reply stays 0, yet it is
    // logged with its argument; the other is answered with 76 + 12 = 88. The command sent before
    // the log was cleared does not appear.
    simulator().card(0)->faults().failedRequests = 1;
    CommandPacket failing = confirmed(76, 11);
    EXPECT_FALSE(qxplatform::deviceIoControlInPlace(handle, kIoctlCommand, &failing, 16));
    EXPECT_EQ(replyWord(failing), 0);
    CommandPacket logged = confirmed(76, 12);
    EXPECT_TRUE(qxplatform::deviceIoControlInPlace(handle, kIoctlCommand, &logged, 16));
    EXPECT_EQ(replyWord(logged), 88);
    const auto& entries = simulator().log().entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_FALSE(entries.front().succeeded);
    EXPECT_EQ(entries.front().argument, 11);
    EXPECT_TRUE(entries.back().succeeded);
    EXPECT_EQ(entries.back().argument, 12);
    EXPECT_EQ(entries.back().reply, 88);
    simulator().log().disable();

    CommandPacket packet = query(19);
    // Each of these calls has one flaw: a short size, no buffer, an unknown request code and,
    // after the close, a handle that is no longer open.
    EXPECT_FALSE(qxplatform::deviceIoControlInPlace(handle, kIoctlCommand, &packet, 15));
    EXPECT_FALSE(qxplatform::deviceIoControlInPlace(handle, kIoctlCommand, nullptr, 16));
    EXPECT_FALSE(qxplatform::deviceIoControlInPlace(handle, 0x220300, &packet, 16));
    qxplatform::closeDevice(handle);
    EXPECT_FALSE(qxplatform::deviceIoControlInPlace(handle, kIoctlCommand, &packet, 16));
}

TEST_F(SimulatorDeviceTest, ConfiguringAgainClosesOpenDevices) {
    const auto handle = qxplatform::openDevice("\\\\.\\QX820S00");
    // Slot 0 holds a card under the defaults too, so the request below fails because the old
    // handle was closed and not because the card is gone.
    simulator().configure(defaultSimSettings());
    CommandPacket packet = query(19);
    EXPECT_FALSE(
        qxplatform::deviceIoControl(handle, kIoctlCommand, &packet, 16, &packet, 16, nullptr));
    qxplatform::closeDevice(handle);
}

} // namespace
