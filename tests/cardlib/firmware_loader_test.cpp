// download against the simulated card: where a good image's words end up, the order of the
// load and its one handshake, and images that must leave the card as it was.
#include "qx820.h"

#include "cardsim/dsp_port.h"
#include "support/register_log.h"
#include "support/sim_card_fixture.h"
#include "support/temp_dir.h"

#include "platform/card_protocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using qxtest::registerWrite;

// Tests here pass an image to download and judge the outcome by the simulated card's memories and
// registers, by the log of what was sent to it, or by both. SetUp hands each test an open card
// with marked memories and an empty log, so whatever the log then holds came from the test's own
// calls.
constexpr std::uint16_t kLoaderHandshake = qxprotocol::kRegisterLoaderHandshake;
constexpr std::uint16_t kAddress = qxprotocol::kRegisterDspAddress;
// A 24-bit program word takes two writes to this register, the upper 16 bits first and then the
// low 8: 0x0A0B0C goes out as 0x0A0B, 0x0C. A data word takes one write.
constexpr std::uint16_t kData = qxprotocol::kRegisterDspData;
constexpr std::uint16_t kCodeReset = qxprotocol::codes::kReset;
constexpr std::uint16_t kLoaderWaiting = qxprotocol::kLoaderWaiting;

// The result is a temporary, so a pointer from c_str() holds only until the end of the full
// expression; that covers a download call written around it.
std::string image(const std::string& name) {
    return std::string(QX_TEST_FIXTURES) + "/firmware/" + name;
}

class FirmwareLoaderTest : public qxtest::SimCardTest {
protected:
    // Opens the card and puts words in both memories that a load must clear.
    void SetUp() override {
        ASSERT_EQ(QX_Open(), crOk);
        // The marks are nonzero so that a zero read after a load shows the word was really
        // cleared, not that it had been zero all along.
        cardsim::writeProgramWord(card(), 0, 0x777777);
        cardsim::writeProgramWord(card(), 0x10, 0x777777);
        cardsim::writeDataWord(card(), 0x3FFE, 0x7777);
        // Cleared last, because opening the card sends a reset handshake of its own that would
        // spoil the counts.
        log().clear();
    }

    // Matches whole accesses, so a write counts only if both its register and its value agree.
    std::size_t countAccesses(const qxtest::RegisterAccess& wanted) const {
        const auto accesses = qxtest::registerAccesses(cardsim::simulator().log(), false);
        return static_cast<std::size_t>(std::count(accesses.begin(), accesses.end(), wanted));
    }
};

TEST_F(FirmwareLoaderTest, AGoodImagePutsEveryWordWhereItSaysAndStartsTheCard) {
    EXPECT_EQ(download(image("good.img").c_str()), crOk);
    // Besides the image's words, the tables hold neighbours that must be zero, such as data 0x0FF
    // and 0x103 around 0x100 to 0x102, and two of the places SetUp marked: program 0x10 and data
    // 0x3FFE.
    const struct {
        std::uint16_t address;
        std::uint32_t word;
    } program[] = {{0, 0x0A0B0C}, {1, 0x112233},      {2, 0x445566}, {3, 0},
                   {0x10, 0},     {0x3F00, 0xFFFFFF}, {0x3F01, 1},   {0x3F02, 0}},
      data[] = {{0x0FF, 0}, {0x100, 0x1234}, {0x101, 0xABCD}, {0x102, 0xFFFF},
                {0x103, 0}, {0x010, 0},      {0x3FFE, 0}};
    for (const auto& p : program) {
        EXPECT_EQ(cardsim::readProgramWord(card(), p.address), p.word) << p.address;
    }
    for (const auto& d : data) {
        EXPECT_EQ(cardsim::readDataWord(card(), d.address), d.word) << d.address;
    }
    EXPECT_NE(cardsim::readCardRegister(card(), kLoaderHandshake), kLoaderWaiting);
    EXPECT_EQ(QX_SetIntSyncEvent(0), crOk) << "the card answers after the load";
}

TEST_F(FirmwareLoaderTest, TheLoadClearsResetsShakesHandsOnceAndWritesTheStartWordLast) {
    // Time is read from the fixture's clock, which lets the waits be compared exactly: 5006 ms, or
    // 5,006,000 microseconds.
    const std::int64_t started = clock().nowMicroseconds();
    ASSERT_EQ(download(image("good.img").c_str()), crOk);
    // The hard reset's 3 s, the handshake's 2 s and 1 ms after each step of clearing and
    // of writing the start word.
    EXPECT_EQ(clock().nowMicroseconds() - started, (3000 + 2000 + 3 + 3) * 1000);
    const auto accesses = qxtest::registerAccesses(log(), false);
    // Cleared first: program words 1.. then data words 0.., then the hard reset.
    ASSERT_GE(accesses.size(), 3u);
    // Clearing begins at 1 because program word 0 is left for the start word, whose write ends the
    // load.
    EXPECT_EQ(accesses.front(), registerWrite(kAddress, 1));
    // 16383 program words give 32766 zero writes and 16383 data words give 16383 more. The image's
    // word 000001 at 0x3F01 is sent as 0x0000, 0x0001 and adds the last one, 49150 in all.
    EXPECT_EQ(countAccesses(registerWrite(kData, 0)), 3u * 16383u + 1u)
        << "two parts per cleared program word, one per data word, and the upper part of 000001";
    EXPECT_EQ(countAccesses(registerWrite(3, 0)), 1u);
    EXPECT_EQ(countAccesses(registerWrite(kLoaderHandshake, 0)), 1u);
    // A single read means the load does not poll this register in a loop.
    EXPECT_EQ(countAccesses(qxtest::registerRead(kLoaderHandshake)), 1u);
    // Program address 0 is selected once, at the very end, for the start word.
    EXPECT_EQ(countAccesses(registerWrite(kAddress, 0)), 1u);
    // Stepping back three entries is valid only because of the size assertion above.
    const std::vector<qxtest::RegisterAccess> tail(accesses.end() - 3, accesses.end());
    const std::vector<qxtest::RegisterAccess> startWord = {
        registerWrite(kAddress, 0), registerWrite(kData, 0x0A0B), registerWrite(kData, 0x0C)};
    EXPECT_EQ(tail, startWord);
    // And then the reset handshake, once.
    EXPECT_EQ(log().entries().back().code, kCodeReset);
    EXPECT_EQ(log().countCommands(kCodeReset), 1u);
}

TEST_F(FirmwareLoaderTest, AnImageWithoutEndMarkOrStartWordStillLoads) {
    EXPECT_EQ(download(image("no_end_mark.img").c_str()), crOk);
    EXPECT_EQ(cardsim::readDataWord(card(), 0), 0x11);
    EXPECT_EQ(cardsim::readDataWord(card(), 1), 0x22);
    EXPECT_EQ(cardsim::readProgramWord(card(), 0), 0x123456u);
    EXPECT_EQ(cardsim::readProgramWord(card(), 1), 0x654321u);

    // Without this, the count of address 0 at the end would include the first load's start word.
    log().clear();
    EXPECT_EQ(download(image("no_start_word.img").c_str()), crOk);
    EXPECT_EQ(cardsim::readProgramWord(card(), 0x10), 0x101010u);
    EXPECT_EQ(cardsim::readDataWord(card(), 0x3FFE), 0xEEEE);
    EXPECT_EQ(cardsim::readDataWord(card(), 0x3FFF), 0xFFFF);
    // The previous image left 0x123456 here, so the zero comes from this load, which still selects
    // address 0 once although the image has no start word.
    EXPECT_EQ(cardsim::readProgramWord(card(), 0), 0u) << "cleared like every other word";
    EXPECT_EQ(countAccesses(registerWrite(kAddress, 0)), 1u);
}

// An error may sit deep inside an image, so the file has to be checked to its end before the first
// request; otherwise a bad image would be noticed only after the memories had been cleared.
TEST_F(FirmwareLoaderTest, AMissingOrFaultyImageSendsNothingAndLeavesTheCardAsItWas) {
    qxtest::TempDir directory;
    const std::string images[] = {
        directory.file("missing.img"),
        directory.path(),
        image("empty.img"),
        image("no_start_mark.img"),
        image("long_token.img"),
        image("bad_word.img"),
        image("bad_address.img"),
        image("past_memory_end.img"),
        image("missing_section_end.img"),
    };
    const std::vector<std::uint32_t> before = cardsim::dspMemorySnapshot(card());
    for (const std::string& path : images) {
        EXPECT_EQ(download(path.c_str()), crFileError) << path;
        // The log is not cleared between images, so one stray request also fails the check for
        // every path after it.
        EXPECT_TRUE(log().entries().empty()) << path;
        EXPECT_EQ(cardsim::readCardRegister(card(), kLoaderHandshake), 0) << path;
    }
    EXPECT_EQ(download(nullptr), crFileError);
    EXPECT_TRUE(log().entries().empty());
    EXPECT_TRUE(cardsim::dspMemorySnapshot(card()) == before);
    EXPECT_EQ(QX_SetIntSyncEvent(0), crOk) << "the card runs on";
}

TEST_F(FirmwareLoaderTest, AFailedRegisterRequestStopsTheLoadWithALinkFailure) {
    card().faults().failedRequests = 1;
    EXPECT_EQ(download(image("good.img").c_str()), crLinkError);
    // The failed request is itself logged, so one entry means that it was neither repeated nor
    // followed by another.
    EXPECT_EQ(log().entries().size(), 1u);
}

TEST_F(FirmwareLoaderTest, ALoadOnAClosedCardOpensItFirst) {
    // Undoes the open done in SetUp, so that download has to open the card itself.
    qxtest::closeAllCards();
    log().clear();
    EXPECT_EQ(download(image("good.img").c_str()), crOk);
    EXPECT_EQ(log().countCommands(kCodeReset), 2u) << "the opening handshake and the last one";
}

} // namespace
