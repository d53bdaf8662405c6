// Showing and writing single words of the DSP's memories: the register sequences the
// exports make and the words they reach in the simulated card.
#include "qx820.h"

#include "cardsim/dsp_port.h"
#include "support/register_log.h"
#include "support/sim_card_fixture.h"

#include "platform/card_protocol.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using qxtest::registerRead;
using qxtest::registerWrite;

// A value written to kAddress selects the memory and the word that the following kData accesses
// reach.
constexpr std::uint16_t kAddress = qxprotocol::kRegisterDspAddress;
constexpr std::uint16_t kData = qxprotocol::kRegisterDspData;

class DspMemoryTest : public qxtest::SimCardTest {
protected:
    // Opens the card first, so that the log holds only what the call under test sends.
    void SetUp() override {
        ASSERT_EQ(QX_Open(), crOk);
        log().clear();
    }
    std::vector<qxtest::RegisterAccess> accesses() const {
        return qxtest::registerAccesses(cardsim::simulator().log(), false);
    }
};

// Data memory begins at 0x4000 in the address register, so data address 5 is written as 0x4005.
// The address is written again for each word, even though the words are consecutive.
TEST_F(DspMemoryTest, ShowDataReadsEachWordThroughItsOwnDataAddress) {
    cardsim::writeDataWord(card(), 5, 0x1234);
    cardsim::writeDataWord(card(), 6, 0xFFFF);
    cardsim::writeDataWord(card(), 7, 0x0001);
    std::array<std::uint16_t, 3> words{};
    EXPECT_EQ(QX_ShowData(words.data(), 5, 3), crOk);
    EXPECT_EQ(words, (std::array<std::uint16_t, 3>{0x1234, 0xFFFF, 0x0001}));
    const std::vector<qxtest::RegisterAccess> expected = {
        registerWrite(kAddress, 0x4005), registerRead(kData),
        registerWrite(kAddress, 0x4006), registerRead(kData),
        registerWrite(kAddress, 0x4007), registerRead(kData)};
    EXPECT_EQ(accesses(), expected);
}

TEST_F(DspMemoryTest, ShowDataOfNoWordsSendsNothing) {
    // With a count of zero the buffer is never touched, so a null pointer is acceptable here.
    EXPECT_EQ(QX_ShowData(nullptr, 5, 0), crOk);
    EXPECT_TRUE(log().entries().empty());
}

TEST_F(DspMemoryTest, ShowProgJoinsBothPartsOfEachWordAndTakesAddressZeroAsOne) {
    cardsim::writeProgramWord(card(), 0, 0xEEEEEE);
    cardsim::writeProgramWord(card(), 1, 0xABCDEF);
    cardsim::writeProgramWord(card(), 2, 0x000102);
    std::array<std::uint32_t, 2> words{};
    // Asking for two words from address 0 gives words 1 and 2, not 0 and 1. The value 0xEEEEEE in
    // word 0 would show up in the result if the start were not moved.
    EXPECT_EQ(QX_ShowProg(words.data(), 0, 2), crOk);
    EXPECT_EQ(words, (std::array<std::uint32_t, 2>{0xABCDEF, 0x000102}));
    // One address write serves two data reads, the upper 16 bits and then the lower 8: 0xABCD and
    // 0xEF join to 0xABCDEF.
    const std::vector<qxtest::RegisterAccess> expected = {
        registerWrite(kAddress, 1), registerRead(kData), registerRead(kData),
        registerWrite(kAddress, 2), registerRead(kData), registerRead(kData)};
    EXPECT_EQ(accesses(), expected);
}

TEST_F(DspMemoryTest, WriteProgPutsTheValueIntoTheUpperPartAndClearsTheLowerPart) {
    cardsim::writeProgramWord(card(), 0, 0x123456);
    // The low bits are set beforehand so that the test can see them cleared: after 0xBEEF is
    // written, the word must read 0xBEEF00 and not 0xBEEFFF.
    cardsim::writeProgramWord(card(), 9, 0x0000FF);
    const struct {
        std::uint16_t address;
        // Address 0 is moved to 1 as in QX_ShowProg, which keeps word 0 out of this function's
        // reach.
        std::uint16_t written; // the address register's value
    } cases[] = {{9, 9}, {0, 1}};
    for (const auto& c : cases) {
        // Each case compares the whole access list, so the accesses of the case before must be
        // gone.
        log().clear();
        EXPECT_EQ(QX_WriteProg(c.address, 0xBEEF), crOk);
        const std::vector<qxtest::RegisterAccess> expected = {registerWrite(kAddress, c.written),
                                                              registerWrite(kData, 0xBEEF),
                                                              registerWrite(kData, 0)};
        EXPECT_EQ(accesses(), expected) << c.address;
        EXPECT_EQ(cardsim::readProgramWord(card(), c.written), 0xBEEF00u) << c.address;
    }
    EXPECT_EQ(cardsim::readProgramWord(card(), 0), 0x123456u) << "the start word is kept";
}

TEST_F(DspMemoryTest, WriteDataWritesOneWordThroughItsDataAddress) {
    EXPECT_EQ(QX_WriteData(0x0123, 0xCAFE), crOk);
    const std::vector<qxtest::RegisterAccess> expected = {registerWrite(kAddress, 0x4123),
                                                          registerWrite(kData, 0xCAFE)};
    EXPECT_EQ(accesses(), expected);
    EXPECT_EQ(cardsim::readDataWord(card(), 0x0123), 0xCAFE);
    // Program and data memory have the same address numbers. Without the 0x4000 offset the value
    // would have landed in this program word.
    EXPECT_EQ(cardsim::readProgramWord(card(), 0x0123), 0u) << "program memory untouched";
}

TEST_F(DspMemoryTest, WrittenWordsReadBackThroughTheShowFunctions) {
    // 0x3FFF is the last address of either memory. In data memory it becomes 0x7FFF in the address
    // register, so the offset still fits.
    ASSERT_EQ(QX_WriteData(0x3FFF, 0x8001), crOk);
    ASSERT_EQ(QX_WriteProg(0x3FFF, 0x7FFE), crOk);
    std::uint16_t dataWord = 0;
    std::uint32_t programWord = 0;
    EXPECT_EQ(QX_ShowData(&dataWord, 0x3FFF, 1), crOk);
    EXPECT_EQ(QX_ShowProg(&programWord, 0x3FFF, 1), crOk);
    EXPECT_EQ(dataWord, 0x8001);
    // QX_WriteProg takes 16 bits but QX_ShowProg returns all 24, so the value comes back shifted
    // by 8: 0x7FFE as 0x7FFE00.
    EXPECT_EQ(programWord, 0x7FFE00u);
}

TEST_F(DspMemoryTest, AFailedRegisterRequestIsReportedAsALinkFailure) {
    std::uint16_t dataWord = 0;
    std::uint32_t programWord = 0;
    // Each failure covers a single request and is armed anew before each call. The card was opened
    // in SetUp, so it is the register access that fails.
    card().faults().failedRequests = 1;
    EXPECT_EQ(QX_ShowData(&dataWord, 1, 1), crLinkError);
    card().faults().failedRequests = 1;
    EXPECT_EQ(QX_ShowProg(&programWord, 1, 1), crLinkError);
    card().faults().failedRequests = 1;
    EXPECT_EQ(QX_WriteProg(1, 1), crLinkError);
    card().faults().failedRequests = 1;
    EXPECT_EQ(QX_WriteData(1, 1), crLinkError);
}

} // namespace
