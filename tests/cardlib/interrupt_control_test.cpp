// The interrupt-control exports: each changes its bits of the library's control word and
// writes the whole word to register 12.
#include "qx820.h"

#include "cardsim/dsp_port.h"
#include "support/register_log.h"
#include "support/sim_card_fixture.h"

#include "platform/card_protocol.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The tests show three bits in the word: QX_EXTINT sets 0x0001 and QX_DSPINT clears it, QX_INTOff
// sets 0x0002 and QX_INTOn clears it, QX_TrailEdge sets 0x0004 and QX_RiseEdge clears it.
constexpr std::uint16_t kInterruptControl = qxprotocol::kRegisterInterruptControl;

using Export = TCardResult (*)();

class InterruptControlTest : public qxtest::SimCardTest {
protected:
    // The control word lives as long as the library: start every test from 0.
    void SetUp() override {
        // Each of the three calls clears one bit, so the word is 0 after the last, whatever an
        // earlier test left behind.
        ASSERT_EQ(QX_DSPINT(), crOk);
        ASSERT_EQ(QX_INTOn(), crOk);
        ASSERT_EQ(QX_RiseEdge(), crOk);
        log().clear();
    }
    // The words the calls wrote to the control register.
    std::vector<std::uint16_t> writtenWords() const {
        // A read or an access to another register fails the test here, even if the returned words
        // match. The checks are EXPECT because ASSERT cannot be used in a function that returns a
        // value.
        std::vector<std::uint16_t> words;
        for (const auto& access : qxtest::registerAccesses(cardsim::simulator().log())) {
            EXPECT_TRUE(access.write);
            EXPECT_EQ(access.registerNumber, kInterruptControl);
            words.push_back(access.data);
        }
        return words;
    }
};

TEST_F(InterruptControlTest, EachExportWritesTheWholeWordWithItsBitsChanged) {
    const struct {
        const char* name;
        std::vector<Export> calls;
        std::vector<std::uint16_t> words;
    } cases[] = {
        {"external source", {QX_EXTINT, QX_DSPINT}, {0x0001, 0x0000}},
        {"off and on", {QX_INTOff, QX_INTOn}, {0x0002, 0x0000}},
        {"trailing and rising edge", {QX_TrailEdge, QX_RiseEdge}, {0x0004, 0x0000}},
        {"bits add up", {QX_EXTINT, QX_INTOff, QX_TrailEdge}, {0x0001, 0x0003, 0x0007}},
        {"repeated calls change nothing", {QX_INTOff, QX_INTOff}, {0x0002, 0x0002}},
    };
    for (const auto& c : cases) {
        // Runs again for each case, as bits would carry over: after "bits add up" leaves 0x0007,
        // the next case would write 0x0007 twice instead of 0x0002.
        SetUp();
        for (const Export call : c.calls) {
            EXPECT_EQ(call(), crOk) << c.name;
        }
        EXPECT_EQ(writtenWords(), c.words) << c.name;
    }
}

TEST_F(InterruptControlTest, RisingEdgeLeavesTheSourceAndTheOnOffBitAsTheyWere) {
    // The word goes 0x0001, 0x0005, 0x0007; clearing 0x0004 must then leave 0x0003.
    ASSERT_EQ(QX_EXTINT(), crOk);
    ASSERT_EQ(QX_TrailEdge(), crOk);
    ASSERT_EQ(QX_INTOff(), crOk);
    log().clear();
    EXPECT_EQ(QX_RiseEdge(), crOk);
    EXPECT_EQ(writtenWords(), std::vector<std::uint16_t>{0x0003});
}

TEST_F(InterruptControlTest, TheWordReachesTheCardAndOutlivesAReset) {
    ASSERT_EQ(QX_INTOff(), crOk);
    ASSERT_EQ(QX_Reset(), crOk);
    ASSERT_EQ(QX_TrailEdge(), crOk);
    // Had the reset cleared the library's word, the second write would be 0x0004.
    EXPECT_EQ(writtenWords(), (std::vector<std::uint16_t>{0x0002, 0x0006}));
    EXPECT_EQ(cardsim::readCardRegister(card(), kInterruptControl), 0x0006);
}

TEST_F(InterruptControlTest, AFailedWriteIsReportedAndTheNextCallSendsTheWholeWord) {
    card().faults().failedRequests = 1;
    EXPECT_EQ(QX_INTOff(), crLinkError);
    log().clear();
    EXPECT_EQ(QX_EXTINT(), crOk);
    // 0x0003 shows that the library kept the 0x0002 of the failed call, so the next successful
    // write brings the card up to date.
    EXPECT_EQ(writtenWords(), std::vector<std::uint16_t>{0x0003});
}

} // namespace
