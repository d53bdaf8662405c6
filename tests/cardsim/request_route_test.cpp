// Every kind of driver request takes the simulated driver's one way to the card: a request
// failure that is due fails whichever request comes next, and the log records every kind with
// what it carried, whether it failed or was answered.
#include "cardsim/simulator.h"

#include "platform/card_protocol.h"
#include "platform/clock.h"
#include "platform/device_requests.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using namespace cardsim;

using qxprotocol::codes::kSetKp;
constexpr std::uint16_t kDspAddressRegister = qxprotocol::kRegisterDspAddress;

// One request of each kind the driver takes, with what the log is to keep of it.
struct RequestKind {
    const char* name;
    std::uint32_t ioctlCode;
    // Sends the request on the handle; true when the driver answered it.
    std::function<bool(qxplatform::DeviceHandle)> send;
    // The command code or the register number; zero for the kinds that carry neither.
    std::uint16_t loggedCode;
    // The command's argument, the data written to the register or the event number; zero where the
    // request carries nothing of the sort.
    std::int32_t loggedArgument;
    // For a register request the log keeps the transfer direction here instead of a word count.
    std::uint16_t loggedArgWords;
};

bool sendCommand(qxplatform::DeviceHandle handle) {
    // One reply word is asked for and two argument words are sent; the 2 and the 40 come back in
    // the table's command row.
    CommandPacket packet{kSetKp, 1, 2, 0, 0, 40};
    return qxplatform::deviceIoControlInPlace(handle, kIoctlCommand, &packet, sizeof packet);
}

bool sendRegisterWrite(qxplatform::DeviceHandle handle) {
    RegisterPacket packet{kDspAddressRegister, kRegisterWrite, 1, 0, 0x1234, 0};
    return qxplatform::deviceIoControlInPlace(handle, kIoctlRegister, &packet, sizeof packet);
}

bool sendBackgroundSet(qxplatform::DeviceHandle handle) {
    // A set without commands is still a valid request, so the driver has to answer it.
    const TBgCommandSet empty{0, 0};
    return qxplatform::deviceIoControl(handle, kIoctlSetBgCommands, &empty, sizeof empty, nullptr,
                                       0, nullptr);
}

bool readBackgroundResult(qxplatform::DeviceHandle handle) {
    // What arrives in the buffer does not matter to these tests, just whether the request was
    // answered.
    std::uint8_t buffer[16] = {};
    return qxplatform::deviceIoControl(handle, kIoctlGetBgResult, nullptr, 0, buffer, sizeof buffer,
                                       nullptr);
}

bool sendSyncEvent(qxplatform::DeviceHandle handle) {
    // The value has to match the sync event row of the table below, as 0x1234 has to match the
    // register row.
    const std::uint32_t event = 77;
    return qxplatform::deviceIoControl(handle, kIoctlSetSyncEvent, &event, sizeof event, nullptr, 0,
                                       nullptr);
}

bool readInterruptWord(qxplatform::DeviceHandle handle) {
    std::uint16_t word = 0;
    return qxplatform::deviceIoControl(handle, kIoctlGetIntr, nullptr, 0, &word, sizeof word,
                                       nullptr);
}

const std::vector<RequestKind>& requestKinds() {
    // The table is built on the first call and lives until the program ends, so both tests may
    // hold references into it.
    static const std::vector<RequestKind> kinds = {
        {"command", kIoctlCommand, sendCommand, kSetKp, 40, 2},
        {"register", kIoctlRegister, sendRegisterWrite, kDspAddressRegister, 0x1234,
         kRegisterWrite},
        {"background set", kIoctlSetBgCommands, sendBackgroundSet, 0, 0, 0},
        {"background result", kIoctlGetBgResult, readBackgroundResult, 0, 0, 0},
        {"sync event", kIoctlSetSyncEvent, sendSyncEvent, 0, 77, 0},
        {"interrupt word", kIoctlGetIntr, readInterruptWord, 0, 0, 0},
    };
    return kinds;
}

// The simulator is shared by the whole test program, so the fixture sets it up before a test and
// puts it back afterwards. Configuring closes open devices, hence the handle is opened after that
// step and not in the member's initializer.
class RequestRouteTest : public ::testing::Test {
protected:
    RequestRouteTest() {
        simulator().configure(defaultSimSettings());
        handle = qxplatform::openDevice("\\\\.\\QX820S00");
    }
    ~RequestRouteTest() override {
        // The log would otherwise go on recording, with its old entries, into the tests that
        // follow.
        simulator().log().disable();
        simulator().log().clear();
        qxplatform::closeDevice(handle);
        simulator().configure(defaultSimSettings());
    }
    FaultInjection& faults() { return simulator().card(0)->faults(); }

    // Members are built in the order of declaration and before the constructor's body, so virtual
    // time already applies when the simulator is configured.
    qxplatform::ScopedVirtualClock clock;
    qxplatform::DeviceHandle handle = qxplatform::kInvalidDeviceHandle;
};

TEST_F(RequestRouteTest, ADueRequestFailureFailsEveryKindOfRequestOnce) {
    ASSERT_TRUE(qxplatform::isValidDeviceHandle(handle));
    for (const RequestKind& kind : requestKinds()) {
        // One failure is due: the first send uses it up and brings the counter back to 0, and the
        // second send of the same kind goes through. That success also shows that the request
        // itself is well formed and that the injected fault alone made it fail.
        faults().failedRequests = 1;
        EXPECT_FALSE(kind.send(handle)) << kind.name;
        EXPECT_EQ(faults().failedRequests, 0) << kind.name;
        EXPECT_TRUE(kind.send(handle)) << kind.name << " after the failure";
    }
}

TEST_F(RequestRouteTest, TheLogKeepsWhatEveryKindCarriedWhetherItFailedOrNot) {
    simulator().log().enable(64);
    for (const bool fail : {true, false}) {
        for (const RequestKind& kind : requestKinds()) {
            // Clearing empties the log but leaves it enabled, so the one entry expected below
            // belongs to the request sent next.
            simulator().log().clear();
            faults().failedRequests = fail ? 1 : 0;
            // The result is not looked at here, since the entry's own success flag is compared
            // with the injected outcome.
            kind.send(handle);
            const auto& entries = simulator().log().entries();
            ASSERT_EQ(entries.size(), 1u) << kind.name;
            const LoggedRequest& entry = entries.front();
            EXPECT_EQ(entry.card, 0) << kind.name;
            EXPECT_EQ(entry.ioctlCode, kind.ioctlCode) << kind.name;
            EXPECT_EQ(entry.succeeded, !fail) << kind.name;
            // Code, argument and word count are expected to be the same for a failed request as
            // for an answered one, so the log has to take them from the request and not from the
            // card's reply.
            EXPECT_EQ(entry.code, kind.loggedCode) << kind.name << (fail ? " failed" : "");
            EXPECT_EQ(entry.argument, kind.loggedArgument) << kind.name << (fail ? " failed" : "");
            EXPECT_EQ(entry.argWords, kind.loggedArgWords) << kind.name << (fail ? " failed" : "");
        }
    }
}

// The card's own faults (a refused code, a garbled echo, a wrong identity) come from the card,
// so they meet a command packet alike whether the log is on or off.
TEST_F(RequestRouteTest, TheCardsFaultsMeetCommandsAlikeWithTheLogOnAndOff) {
    for (const bool logged : {false, true}) {
        if (logged) {
            simulator().log().enable(8);
        } else {
            simulator().log().disable();
        }
        // A refusal is the card's answer and not a failed request: the call still returns true,
        // and the zero in the low reply word tells of it.
        faults().refusedCodes = {kSetKp};
        CommandPacket refused{kSetKp, 1, 2, 0, 0, 40};
        ASSERT_TRUE(
            qxplatform::deviceIoControlInPlace(handle, kIoctlCommand, &refused, sizeof refused));
        EXPECT_EQ(refused.reply & 0xFFFF, 0) << (logged ? "logged" : "unlogged");
        // Refused codes stay in force until they are removed, unlike the counted faults; left in
        // place, this one would turn the next reply into a zero as well.
        faults().refusedCodes.clear();

        faults().wrongEchoes = 1;
        CommandPacket garbled{kSetKp, 1, 2, 0, 0, 40};
        ASSERT_TRUE(
            qxplatform::deviceIoControlInPlace(handle, kIoctlCommand, &garbled, sizeof garbled));
        // A garbled echo differs both from zero, which would mean a refusal, and from the right
        // confirmation.
        EXPECT_NE(garbled.reply & 0xFFFF, 0) << (logged ? "logged" : "unlogged");
        EXPECT_NE(garbled.reply & 0xFFFF, qxprotocol::confirmationEcho(kSetKp, 40));

        faults().wrongIdentities = 1;
        // With two reply words this code answers with the card's identity, which is compared as a
        // full 32-bit value.
        CommandPacket identity{qxprotocol::codes::kReset, 2, 0, 0, 0, 0};
        ASSERT_TRUE(
            qxplatform::deviceIoControlInPlace(handle, kIoctlCommand, &identity, sizeof identity));
        EXPECT_NE(static_cast<std::uint32_t>(identity.reply), kCardIdentityWord)
            << (logged ? "logged" : "unlogged");
    }
}

} // namespace
