// QX_ReadData against the simulated card's data log: which buffer it takes for each flag
// state, what it leaves in the flag and count words, and words recorded by the firmware.
#include "qx820.h"

#include "cardsim/dsp_port.h"
#include "support/register_log.h"
#include "support/sim_card_fixture.h"

#include "platform/dsp_memory_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

using qxprotocol::data_log::kBufferCapacity;
using qxprotocol::data_log::kFlagAddress;
constexpr std::uint16_t kCountA = qxprotocol::data_log::kBufferACount;
constexpr std::uint16_t kCountB = qxprotocol::data_log::kBufferBCount;
// The tests fill the card's buffers with other values, such as 100 upward, 200 upward or 0x0102,
// so a word still holding this one was not written by QX_ReadData.
constexpr std::uint16_t kSentinel = 0x5A5A;

// The helpers split the work: setUpper and fillBuffer prepare the card's memory, while flagWrites
// and untouchedFrom judge what a call sent and what it left alone in words_.
class DataLogTest : public qxtest::SimCardTest {
protected:
    // Clearing the log after the open keeps the open's own requests out of the register sequences
    // compared later. Tests with a case table call this again for each case to refill words_ and
    // empty the log. It does not itself reset the card's memory, so each case must write its own
    // flag and count words.
    void SetUp() override {
        ASSERT_EQ(QX_Open(), crOk);
        words_.fill(kSentinel);
        log().clear();
    }

    // The firmware keeps the log's words in the upper 16 bits of program words.
    void setUpper(std::uint16_t address, std::uint16_t value) {
        // A program word is 24 bits wide, so the shift by 8 puts the value into the upper 16 and
        // leaves the lower 8 at zero: 0x0009 is stored as 0x000900. Checks on programWord must
        // apply the same shift.
        cardsim::writeProgramWord(card(), address, static_cast<std::uint32_t>(value) << 8);
    }
    std::uint32_t programWord(std::uint16_t address) {
        return cardsim::readProgramWord(card(), address);
    }
    // A buffer of count words, counting up from first.
    void fillBuffer(std::uint16_t countAddress, std::uint16_t count, std::uint16_t first) {
        setUpper(countAddress, count);
        // The words follow directly after their count word. With count 2 and first 0x0102, the
        // count address holds 2, the next address 0x0102 and the one after it 0x0103.
        for (std::uint16_t index = 0; index < count; ++index) {
            setUpper(static_cast<std::uint16_t>(countAddress + 1 + index),
                     static_cast<std::uint16_t>(first + index));
        }
    }
    // The flag words QX_ReadData wrote, in order.
    std::vector<std::uint16_t> flagWrites() const {
        std::vector<std::uint16_t> flags;
        const auto accesses = qxtest::registerAccesses(cardsim::simulator().log());
        // Writing the bound as index + 1 < size() keeps an empty log harmless, where size() - 1
        // would wrap round to a huge unsigned value.
        for (std::size_t index = 0; index + 1 < accesses.size(); ++index) {
            // Reading the flag also starts by writing kFlagAddress to register 8, so the address
            // alone does not prove a flag write. Only when the next access is a write as well was
            // the flag changed. The zero written afterwards for the lower part is not collected.
            if (accesses[index] == qxtest::registerWrite(8, kFlagAddress) &&
                accesses[index + 1].write) {
                flags.push_back(accesses[index + 1].data);
            }
        }
        return flags;
    }
    bool untouchedFrom(std::size_t first) const {
        // With first 0 the whole array must be untouched. With first equal to its size the range
        // is empty and the answer is true.
        return std::all_of(words_.begin() + static_cast<std::ptrdiff_t>(first), words_.end(),
                           [](std::uint16_t word) { return word == kSentinel; });
    }

    std::array<std::uint16_t, QX_DATA_LOG_MAX_WORDS> words_{};
};

TEST_F(DataLogTest, NothingIsFetchedWhenTheLogIsOffOrNoBufferIsNamed) {
    // Bit 0 switches the log on, and one of bits 1 to 4 must name a buffer. 0x0001 and 0x0021 name
    // none, while 0x0008, 0x0010 and 0x001E name some but lack bit 0. Both buffers are filled in
    // each case, so a wrong fetch would show up as delivered words.
    for (const std::uint16_t flag : {0x0000, 0x0001, 0x0021, 0x0008, 0x0010, 0x001E}) {
        SetUp();
        setUpper(kFlagAddress, flag);
        fillBuffer(kCountA, 4, 100);
        fillBuffer(kCountB, 4, 200);
        EXPECT_EQ(QX_ReadData(words_.data()), 0) << flag;
        EXPECT_TRUE(untouchedFrom(0)) << flag;
        EXPECT_TRUE(flagWrites().empty()) << flag;
        EXPECT_EQ(programWord(kCountA), 4u << 8) << flag;
    }
}

TEST_F(DataLogTest, EachFlagStateTakesItsBufferAndLeavesTheFlagForTheFirmware) {
    // Bits 1 and 2 say that A or B is being filled, bits 3 and 4 that A or B is ready. A ready
    // buffer takes one flag write, which clears its ready bit: 0x0019 becomes 0x0011 and B stays
    // ready. A buffer still being filled takes two: 0x0003 first becomes 0x000D, so that the
    // firmware fills B while A is read, and then 0x0005 once A has been taken.
    const struct {
        std::uint16_t flag;
        std::uint16_t takenCount; // the count word of the buffer taken
        std::uint16_t firstWord;
        std::vector<std::uint16_t> flagWrites;
    } cases[] = {
        {0x0009, kCountA, 100, {0x0001}},         // A ready
        {0x0011, kCountB, 200, {0x0001}},         // B ready
        {0x0019, kCountA, 100, {0x0011}},         // both ready: A first
        {0x000D, kCountA, 100, {0x0005}},         // A ready, filling B
        {0x0003, kCountA, 100, {0x000D, 0x0005}}, // filling A: switched to B, A taken
        {0x0005, kCountB, 200, {0x0013, 0x0003}}, // filling B: switched to A, B taken
    };
    for (const auto& c : cases) {
        SetUp();
        setUpper(kFlagAddress, c.flag);
        fillBuffer(kCountA, 10, 100);
        fillBuffer(kCountB, 7, 200);
        // The buffers differ in length as well as in content, so taking the wrong one fails on the
        // count and on the first word.
        const std::uint16_t count = c.takenCount == kCountA ? 10 : 7;
        const std::uint16_t otherCount = c.takenCount == kCountA ? kCountB : kCountA;
        EXPECT_EQ(QX_ReadData(words_.data()), count) << c.flag;
        for (std::uint16_t index = 0; index < count; ++index) {
            EXPECT_EQ(words_[index], c.firstWord + index) << c.flag;
        }
        EXPECT_TRUE(untouchedFrom(count)) << c.flag;
        EXPECT_EQ(flagWrites(), c.flagWrites) << c.flag;
        EXPECT_EQ(programWord(kFlagAddress), static_cast<std::uint32_t>(c.flagWrites.back()) << 8)
            << c.flag;
        EXPECT_EQ(programWord(c.takenCount), 0u) << "count reset " << c.flag;
        EXPECT_NE(programWord(otherCount), 0u) << "other buffer kept " << c.flag;
    }
}

TEST_F(DataLogTest, TakingABufferReadsItsCountAndWordsThenHandsItBack) {
    setUpper(kFlagAddress, 0x0009);
    fillBuffer(kCountA, 2, 0x0102);
    using qxtest::registerRead;
    using qxtest::registerWrite;
    EXPECT_EQ(QX_ReadData(words_.data()), 2);
    // The order matters as much as the values. Flag, count and words are each read through an
    // address of their own, with one data read because only the upper part counts. The count is
    // then zeroed before the flag releases the buffer. Writing a program word takes two data
    // writes, the upper part and then the lower, hence the extra zeros.
    const std::vector<qxtest::RegisterAccess> expected = {
        registerWrite(8, kFlagAddress), registerRead(10),
        registerWrite(8, kCountA),      registerRead(10),
        registerWrite(8, kCountA + 1),  registerRead(10),
        registerWrite(8, kCountA + 2),  registerRead(10),
        registerWrite(8, kCountA),      registerWrite(10, 0),
        registerWrite(10, 0),           registerWrite(8, kFlagAddress),
        registerWrite(10, 0x0001),      registerWrite(10, 0)};
    EXPECT_EQ(qxtest::registerAccesses(log(), false), expected);
}

TEST_F(DataLogTest, ACountLargerThanItsBufferDropsTheBufferWithoutReadingPastIt) {
    // A full buffer is still delivered whole, but one word more makes the count invalid and the
    // call returns 0 rather than an error or a shortened buffer.
    const struct {
        std::uint16_t count;
        int16_t delivered;
    } cases[] = {{kBufferCapacity, kBufferCapacity},
                 {kBufferCapacity + 1, 0},
                 {QX_DATA_LOG_MAX_WORDS + 1, 0},
                 {0xFFFF, 0}};
    for (const auto& c : cases) {
        SetUp();
        setUpper(kFlagAddress, 0x0011);
        setUpper(kCountB, c.count);
        EXPECT_EQ(QX_ReadData(words_.data()), c.delivered) << c.count;
        EXPECT_TRUE(untouchedFrom(static_cast<std::size_t>(c.delivered))) << c.count;
        // Register 8 takes program addresses below 0x4000, so a larger value would mean that the
        // call had followed the bad count out of program memory.
        for (const auto& access : qxtest::registerAccesses(log())) {
            if (access.write && access.registerNumber == 8) {
                EXPECT_LT(access.data, 0x4000) << "an address past the memory " << c.count;
            }
        }
        // The count is zeroed and the flag falls back to 0x0001 even when nothing was delivered,
        // so the next call does not meet the same bad count again.
        EXPECT_EQ(programWord(kCountB), 0u) << c.count;
        EXPECT_EQ(programWord(kFlagAddress), 0x0001u << 8) << c.count;
    }
}

TEST_F(DataLogTest, ALinkFailureIsReportedAndDeliversNothing) {
    setUpper(kFlagAddress, 0x0009);
    fillBuffer(kCountA, 3, 1);
    // One failed request is enough to end the first call and is used up by it, so the second call
    // runs normally.
    card().faults().failedRequests = 1;
    EXPECT_EQ(QX_ReadData(words_.data()), crLinkError);
    EXPECT_TRUE(untouchedFrom(0));
    EXPECT_EQ(QX_ReadData(words_.data()), 3) << "the buffer is still there to be taken";
}

TEST_F(DataLogTest, WordsTheFirmwareRecordsArriveInOrderAcrossBothBuffers) {
    setUpper(kFlagAddress, 0x0003);
    const std::int64_t cycle = card().firmware().sampleTimeMicroseconds();
    // This is time enough for A to fill completely and for 100 more words to go into B.
    clock().advance(cycle * (kBufferCapacity + 100));

    std::vector<std::uint16_t> received;
    // The first call takes the full A and leaves 0x0005. The second finds B being filled, switches
    // the firmware to A, takes the 100 words and leaves 0x0003. The third switches back to B,
    // finds A empty and returns 0, which is why the flag ends at 0x0005.
    for (int call = 0; call < 3; ++call) {
        const int16_t count = QX_ReadData(words_.data());
        // A negative error code must stop the test here, because the insert below would otherwise
        // form an end before words_.begin().
        ASSERT_GE(count, 0);
        received.insert(received.end(), words_.begin(), words_.begin() + count);
    }
    ASSERT_EQ(received.size(), kBufferCapacity + 100u);
    for (std::size_t index = 1; index < received.size(); ++index) {
        // The cast lets the sequence run from 0xFFFF on to 0 without being taken for a gap.
        ASSERT_EQ(received[index], static_cast<std::uint16_t>(received[index - 1] + 1)) << index;
    }
    EXPECT_EQ(programWord(kFlagAddress), 0x0005u << 8) << "the firmware goes on in B";
}

} // namespace
