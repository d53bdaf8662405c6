// The command transport against a scripted card that answers exactly what a test says.
#include "transport.h"

#include "qx820.h"

#include "platform/device_requests.h"

#include "platform/card_protocol.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <vector>

namespace {

using namespace qx820;

// The tests call the transport's functions while ScriptedCard stands in as the device driver: it
// records each command packet as it arrives, then fails it or fills in a reply. A test sets the
// script first, makes the call, and then reads the result together with the recorded packets.
constexpr std::uint32_t kIdentity = qxprotocol::kCardIdentityWord;

// Serves "\\.\QX820S00": answers the reset handshake with the identity word and every other
// command with the next scripted reply (the correct echo when the script is empty).
class ScriptedCard final : public qxplatform::DeviceDriver {
public:
    bool servesDevice(const std::string& name) const override {
        // Serves card number 0 alone, the one the fixture selects.
        return name == std::string(qxprotocol::kDeviceNamePrefix) + "00";
    }
    int openDevice(const std::string&) override {
        // Counts attempts, including those that fail because the card is absent.
        ++opens;
        return present ? 0 : -1;
    }
    bool control(int, std::uint32_t code, const void* in, std::uint32_t, void* out, std::uint32_t,
                 std::uint32_t*) override {
        if (code != qxprotocol::kIoctlCommand) {
            return false;
        }
        TCardCommandPacket packet{};
        std::memcpy(&packet, in, sizeof packet);
        // Recorded before the failure check and before a reply is filled in, so failed requests
        // count too and the stored packet shows exactly what the library sent.
        requests.push_back(packet);
        // Applies to any command, the reset handshake included; a test that wants another command
        // to fail must open the card first.
        if (failRequests > 0) {
            --failRequests;
            return false;
        }
        // Answered ahead of the script, so an opening handshake never uses up a scripted reply.
        if (packet.code == qxprotocol::codes::kReset) {
            packet.reply = static_cast<std::int32_t>(kIdentity);
        } else if (packet.replyWords == 0) {
            // Resynchronisation asks for no answer.
        } else if (!replies.empty()) {
            packet.reply = replies.front();
            replies.pop_front();
        } else {
            packet.reply = qxprotocol::confirmationEcho(packet.code, packet.argument);
        }
        std::memcpy(out, &packet, sizeof packet);
        return true;
    }
    void closeDevice(int) override {}

    // Requests other than the handshake.
    std::vector<TCardCommandPacket> commands() const {
        // Resynchronisation packets stay in the result; only resets are left out.
        std::vector<TCardCommandPacket> result;
        for (const auto& packet : requests) {
            if (packet.code != qxprotocol::codes::kReset) {
                result.push_back(packet);
            }
        }
        return result;
    }
    std::size_t count(std::uint16_t code) const {
        std::size_t n = 0;
        for (const auto& packet : requests) {
            n += packet.code == code ? 1 : 0;
        }
        return n;
    }

    bool present = true;
    int opens = 0;
    int failRequests = 0;
    std::deque<std::int32_t> replies;
    std::vector<TCardCommandPacket> requests;
};

class TransportTest : public ::testing::Test {
protected:
    // The library's card selection and open state outlast a test, so card 0 is selected and closed
    // here to make the next request open it through this driver.
    TransportTest() {
        qxplatform::registerDeviceDriver(&card);
        QX_SwitchtoCardNo(0);
        QX_Close();
    }
    ~TransportTest() override {
        // Closing comes first, while the driver is still registered, and the driver is
        // unregistered before the card member it points to is destroyed.
        QX_Close();
        qxplatform::unregisterDeviceDriver(&card);
    }
    ScriptedCard card;
};

struct EchoCase {
    std::uint16_t code;
    std::int32_t argument;
    std::uint16_t echo;
};

TEST_F(TransportTest, ACommandIsConfirmedByItsChecksumEcho) {
    // The echo is the code plus both 16-bit halves of the argument, cut to 16 bits. For 65 and
    // -65536 that is 65 + 0xFFFF + 0 = 0x10040, hence 64; for 66 and 0x3FFFFFFF it is 0x14040,
    // hence 0x4040. A sum of 0 becomes 1, because a reply of 0 means refusal.
    const EchoCase cases[] = {{5, 3, 8}, {65, -65536, 64}, {0, 0, 1}, {66, 0x3FFFFFFF, 0x4040}};
    for (const EchoCase& c : cases) {
        card.requests.clear();
        card.replies = {c.echo};
        EXPECT_EQ(SendCommand(c.code, c.argument), crOk) << "code " << c.code;
        const auto commands = card.commands();
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].code, c.code);
        EXPECT_EQ(commands[0].argument, c.argument);
        EXPECT_EQ(commands[0].argWords, 2);
        EXPECT_EQ(commands[0].replyWords, 1);
        EXPECT_EQ(commands[0].reply, 0) << "the reply field is cleared before the request";
    }
}

TEST_F(TransportTest, OnlyTheLowWordOfTheReplyIsTheEcho) {
    card.replies = {0x7FFF0008};
    EXPECT_EQ(SendCommand(5, 3), crOk);
}

TEST_F(TransportTest, ArgumentsOutOfRangeAreRefusedBeforeAnythingIsSentOrOpened) {
    // Code 65 takes values up to 0x3FFFFFFF either way, while 68 takes no negative ones. INT32_MIN
    // is listed because it has no positive counterpart in 32 bits, so a check that negates the
    // argument would break on it.
    const std::pair<std::uint16_t, std::int32_t> refused[] = {
        {65, 0x40000000}, {65, -0x40000000}, {65, INT32_MIN}, {65, INT32_MAX}, {68, -1}};
    for (const auto& [code, argument] : refused) {
        EXPECT_EQ(SendCommand(code, argument), crBadArgument) << argument;
    }
    // The card is closed at this point, so zero opens shows that the range check comes before the
    // opening.
    EXPECT_EQ(card.opens, 0);
    EXPECT_TRUE(card.requests.empty());

    const std::pair<std::uint16_t, std::int32_t> sent[] = {
        {65, 0x3FFFFFFF}, {65, -0x3FFFFFFF}, {68, 0x3FFFFFFF}, {68, 0}};
    for (const auto& [code, argument] : sent) {
        EXPECT_EQ(SendCommand(code, argument), crOk) << argument;
    }
    EXPECT_EQ(card.commands().size(), 4u);
}

TEST_F(TransportTest, ThreeWrongEchoesAreALinkErrorWithoutResynchronisation) {
    // The right echo would be 5 + 3 = 8. A single command gets three tries in all.
    card.replies = {9, 9, 9};
    EXPECT_EQ(SendCommand(5, 3), crLinkError);
    EXPECT_EQ(card.count(5), 3u);
    EXPECT_EQ(card.count(qxprotocol::codes::kResynchronise), 0u);
}

TEST_F(TransportTest, AWrongEchoIsRetriedUntilItIsRight) {
    card.replies = {9, 8};
    EXPECT_EQ(SendCommand(5, 3), crOk);
    EXPECT_EQ(card.count(5), 2u);
}

TEST_F(TransportTest, ARefusalIsReportedAfterOneRequest) {
    card.replies = {0};
    EXPECT_EQ(SendCommand(5, 3), crRefused);
    EXPECT_EQ(card.count(5), 1u);

    // Drops the first half's request for code 5, which would otherwise make the count below 2.
    card.requests.clear();
    const std::int32_t codes[] = {5, 6};
    const std::int32_t arguments[] = {3, 0};
    card.replies = {0};
    EXPECT_EQ(SendCommandList(2, codes, arguments), crRefused);
    EXPECT_EQ(card.count(5), 1u);
    EXPECT_EQ(card.count(6), 0u) << "the rest of the list is not sent";
}

TEST_F(TransportTest, AListItemThatStaysWrongCostsFourRequestsAndFourResynchronisations) {
    const std::int32_t codes[] = {5, 6, 7};
    const std::int32_t arguments[] = {3, 0, 0};
    // The 8 confirms code 5, and the four 9s answer code 6, whose echo would be 6.
    // Resynchronisation asks for no reply words and so takes nothing from the script. It follows
    // every wrong echo, even the fourth, after which the list is given up.
    card.replies = {8, 9, 9, 9, 9};
    EXPECT_EQ(SendCommandList(3, codes, arguments), crLinkError);
    EXPECT_EQ(card.count(5), 1u);
    EXPECT_EQ(card.count(6), 4u);
    EXPECT_EQ(card.count(qxprotocol::codes::kResynchronise), 4u);
    EXPECT_EQ(card.count(7), 0u);
    for (const auto& packet : card.requests) {
        if (packet.code == qxprotocol::codes::kResynchronise) {
            EXPECT_EQ(packet.argWords, 0);
            EXPECT_EQ(packet.replyWords, 0);
        }
    }
}

TEST_F(TransportTest, AListItemIsResentAfterResynchronisationAndTheListGoesOn) {
    // Only the low 16 bits of a list code are sent, so 0x10005 goes out as 5. The reply 1 is wrong
    // and brings a resynchronisation, 8 confirms the resent item, and 6 confirms the second.
    const std::int32_t codes[] = {0x10005, 6};
    const std::int32_t arguments[] = {3, 0};
    card.replies = {1, 8, 6};
    EXPECT_EQ(SendCommandList(2, codes, arguments), crOk);
    std::vector<std::uint16_t> sequence;
    for (const auto& packet : card.commands()) {
        sequence.push_back(packet.code);
    }
    EXPECT_EQ(sequence, (std::vector<std::uint16_t>{5, qxprotocol::codes::kResynchronise, 5, 6}));
}

TEST_F(TransportTest, AListWithoutItemsSendsNothing) {
    // With a count of zero or less the arrays are not read, so null is accepted. The closed card
    // is not opened either, as the handshake would show up in the requests.
    EXPECT_EQ(SendCommandList(0, nullptr, nullptr), crOk);
    EXPECT_EQ(SendCommandList(-3, nullptr, nullptr), crOk);
    EXPECT_TRUE(card.requests.empty());
}

TEST_F(TransportTest, ListItemsAreNotRangeChecked) {
    // SendCommand refuses this same pair with crBadArgument; in a list, keeping arguments in range
    // is up to the caller.
    const std::int32_t codes[] = {68};
    const std::int32_t arguments[] = {-1};
    EXPECT_EQ(SendCommandList(1, codes, arguments), crOk);
    EXPECT_EQ(card.count(68), 1u);
}

TEST_F(TransportTest, AFailedRequestIsALinkErrorAtOnce) {
    // Opened beforehand so that the failure hits the command and not the handshake. Unlike a wrong
    // echo, a failed request is not retried.
    ASSERT_EQ(QX_Open(), crOk);
    card.failRequests = 1;
    EXPECT_EQ(SendCommand(5, 3), crLinkError);
    EXPECT_EQ(card.count(5), 1u);
}

TEST_F(TransportTest, TheFirstRequestOpensTheCardAndSendsItsOwnPacket) {
    EXPECT_EQ(QueryCommand(161, 0, 0, 2), 0);
    // The handshake is sent from within the first request, so the packet that follows must still
    // carry the caller's code and word counts.
    ASSERT_EQ(card.requests.size(), 2u);
    EXPECT_EQ(card.requests[0].code, qxprotocol::codes::kReset);
    EXPECT_EQ(card.requests[1].code, 161);
    EXPECT_EQ(card.requests[1].replyWords, 2);
    EXPECT_EQ(card.requests[1].argWords, 0);
}

TEST_F(TransportTest, AnAbsentCardIsALinkErrorAndIsTriedAgainNextTime) {
    card.present = false;
    EXPECT_EQ(QueryCommand(161, 0, 0, 2), -1);
    EXPECT_EQ(QueryCommand(161, 0, 0, 2), -1);
    // Two attempts for two calls: a failed opening is not remembered, so a card that appears later
    // is found without any further step.
    EXPECT_EQ(card.opens, 2);
    card.present = true;
    EXPECT_EQ(QueryCommand(161, 0, 0, 2), 0);
}

} // namespace
