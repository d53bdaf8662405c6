// Opening, resetting, closing and selecting cards through the library and the simulated card.
#include "qx820.h"

#include "support/sim_card_fixture.h"

#include "platform/card_protocol.h"

#include <gtest/gtest.h>

namespace {

// Checks when the library opens a card, when it sends the handshake and which card a request goes
// to. Each test calls the library and then reads the simulated card's log, so a missing or extra
// request shows as well as a wrong result. The card settings and faults are changed through the
// fixture, and the log is cleared wherever only later traffic matters.
constexpr std::uint16_t kCodeReset = qxprotocol::codes::kReset;

class CardLinkTest : public qxtest::SimCardTest {};

TEST_F(CardLinkTest, TheFirstRequestOpensTheCardWithTheHandshake) {
    // QX_Open has not been called, so this request has to open the card itself. The first log
    // entry below must be the reset, ahead of the request's own entry.
    EXPECT_EQ(QX_SetIntSyncEvent(0), crOk);
    EXPECT_TRUE(sim().isOpen(0));
    EXPECT_EQ(log().countCommands(kCodeReset), 1u);
    EXPECT_EQ(log().entries().front().code, kCodeReset);
    EXPECT_EQ(log().entries().front().replyWords, 2);
}

TEST_F(CardLinkTest, AnAbsentCardFailsAndIsOpenedOnTheNextRequestOnceItIsThere) {
    cardsim::SimSettings settings = cardsim::defaultSimSettings();
    settings[0].present = false;
    configureCards(settings);
    EXPECT_EQ(QX_Open(), crLinkError);
    EXPECT_EQ(QX_SetIntSyncEvent(0), crLinkError);
    EXPECT_TRUE(log().entries().empty());

    settings[0].present = true;
    sim().configure(settings);
    // The earlier failure is not remembered: the same call now opens the card and sends one
    // handshake.
    EXPECT_EQ(QX_SetIntSyncEvent(0), crOk);
    EXPECT_EQ(log().countCommands(kCodeReset), 1u);
}

TEST_F(CardLinkTest, OpeningAnOpenCardSendsNoHandshake) {
    ASSERT_EQ(QX_Open(), crOk);
    log().clear();
    EXPECT_EQ(QX_Open(), crOk);
    EXPECT_TRUE(log().entries().empty());
}

TEST_F(CardLinkTest, TheHandshakeTakesUpToThreeAttempts) {
    const struct {
        int wrongIdentities;
        TCardResult result;
        std::size_t requests;
    } cases[] = {{0, crOk, 1}, {2, crOk, 3}, {3, crLinkError, 3}, {-1, crLinkError, 3}};
    for (const auto& c : cases) {
        // Each case needs a closed card and an empty log. An open card would send no handshake,
        // and older entries would add to the count.
        configureCards(cardsim::defaultSimSettings());
        card().faults().wrongIdentities = c.wrongIdentities;
        EXPECT_EQ(QX_Open(), c.result) << c.wrongIdentities;
        EXPECT_EQ(log().countCommands(kCodeReset), c.requests) << c.wrongIdentities;
    }
}

TEST_F(CardLinkTest, AFailedHandshakeLeavesTheCardOpenUntilItIsClosed) {
    card().faults().wrongIdentities = -1;
    EXPECT_EQ(QX_Open(), crLinkError);
    log().clear();
    // The failed handshake is not repeated here, so neither this call nor the next request sends a
    // reset.
    EXPECT_EQ(QX_Open(), crOk) << "the stored handle counts as open";
    EXPECT_EQ(QX_SetIntSyncEvent(0), crOk);
    EXPECT_EQ(log().countCommands(kCodeReset), 0u);

    card().faults().wrongIdentities = 0;
    // Closing drops the stored handle, which is what makes the next request run the handshake
    // again.
    EXPECT_EQ(QX_Close(), crOk);
    EXPECT_FALSE(sim().isOpen(0));
    EXPECT_EQ(QX_SetIntSyncEvent(0), crOk);
    EXPECT_EQ(log().countCommands(kCodeReset), 1u);
}

TEST_F(CardLinkTest, ResetRunsTheHandshakeOnAnOpenCardAndReportsAFailedRequest) {
    ASSERT_EQ(QX_Open(), crOk);
    log().clear();
    EXPECT_EQ(QX_Reset(), crOk);
    EXPECT_EQ(log().countCommands(kCodeReset), 1u);
    card().faults().failedRequests = 1;
    // One failed request ends the reset with an error at once, whereas a wrong identity is tried
    // again.
    EXPECT_EQ(QX_Reset(), crLinkError);
}

TEST_F(CardLinkTest, CloseIsAlwaysSuccessful) {
    EXPECT_EQ(QX_Close(), crOk);
    ASSERT_EQ(QX_Open(), crOk);
    EXPECT_EQ(QX_Close(), crOk);
    EXPECT_EQ(QX_Close(), crOk);
}

TEST_F(CardLinkTest, CardSelectionStaysWithinSixteenCards) {
    const struct {
        int16_t number;
        TCardResult result;
        // The cases run in order and a refused number keeps the previous card, so 16 and -1 both
        // leave 5 selected.
        int16_t current;
    } cases[] = {
        {5, crOk, 5}, {16, crLinkError, 5}, {-1, crLinkError, 5}, {15, crOk, 15}, {0, crOk, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(QX_SwitchtoCardNo(c.number), c.result) << c.number;
        EXPECT_EQ(QX_GetCurrentCardNo(), c.current) << c.number;
    }
    EXPECT_TRUE(log().entries().empty()) << "selecting opens nothing";
}

TEST_F(CardLinkTest, TheDeviceIndexSelectsCardsZeroToThree) {
    EXPECT_EQ(QX_SetDeviceIndex(3), crOk);
    EXPECT_EQ(QX_GetCurrentCardNo(), 3);
    EXPECT_EQ(QX_SetDeviceIndex(4), crBadDeviceIndex);
    // Read as a signed number this would be -1, so it checks that the upper limit also catches
    // huge values.
    EXPECT_EQ(QX_SetDeviceIndex(0xFFFFFFFFu), crBadDeviceIndex);
    EXPECT_EQ(QX_GetCurrentCardNo(), 3);
    EXPECT_EQ(QX_SetDeviceIndex(0), crOk);
    EXPECT_EQ(QX_GetCurrentCardNo(), 0);
}

TEST_F(CardLinkTest, EveryCardKeepsItsOwnDeviceAndIsOpenedOnItsFirstRequest) {
    cardsim::SimSettings settings = cardsim::defaultSimSettings();
    settings[2] = cardsim::SimCardSettings{true, 3};
    configureCards(settings);

    ASSERT_EQ(QX_Open(), crOk);
    ASSERT_EQ(QX_SwitchtoCardNo(2), crOk);
    EXPECT_FALSE(sim().isOpen(2));
    EXPECT_EQ(QX_SetIntSyncEvent(0), crOk);
    EXPECT_TRUE(sim().isOpen(0));
    EXPECT_TRUE(sim().isOpen(2));

    std::vector<int> cardsAsked;
    for (const auto& entry : log().entries()) {
        cardsAsked.push_back(entry.card);
    }
    // Card 0 has only its handshake, while card 2 has its handshake followed by the request that
    // opened it.
    EXPECT_EQ(cardsAsked, (std::vector<int>{0, 2, 2}));

    ASSERT_EQ(QX_SwitchtoCardNo(1), crOk);
    EXPECT_EQ(QX_Open(), crLinkError) << "card 1 is absent";
    ASSERT_EQ(QX_SwitchtoCardNo(0), crOk);
    log().clear();
    EXPECT_EQ(QX_Open(), crOk);
    EXPECT_TRUE(log().entries().empty()) << "card 0 stayed open";
}

TEST_F(CardLinkTest, HardResetWritesRegisterThreeAndWaitsThreeSeconds) {
    ASSERT_EQ(QX_Open(), crOk);
    log().clear();
    // The wait is measured on the fixture's clock, the one that tests move forward themselves, so
    // the three seconds are exact.
    const std::int64_t start = clock().nowMicroseconds();
    EXPECT_EQ(QX_HardRst(), crOk);
    EXPECT_EQ(clock().nowMicroseconds() - start, 3'000'000);
    // The write of 0 must come first and the read of the same register second, with no handshake
    // or other request around them.
    ASSERT_EQ(log().entries().size(), 2u);
    const auto& write = log().entries()[0];
    const auto& read = log().entries()[1];
    EXPECT_EQ(write.ioctlCode, qxprotocol::kIoctlRegister);
    EXPECT_EQ(write.code, 3);
    EXPECT_EQ(write.argWords, cardsim::kRegisterWrite);
    EXPECT_EQ(write.argument, 0);
    EXPECT_EQ(read.code, 3);
    EXPECT_EQ(read.argWords, cardsim::kRegisterRead);
}

TEST_F(CardLinkTest, HardResetSucceedsEvenWithoutACard) {
    cardsim::SimSettings settings = cardsim::defaultSimSettings();
    settings[0].present = false;
    configureCards(settings);
    // QX_Open reports crLinkError with these same settings; the hard reset does not pass such a
    // failure on.
    EXPECT_EQ(QX_HardRst(), crOk);
}

} // namespace
