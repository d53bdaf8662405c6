// Background command sets, their results and the interrupt event, through the library.
#include "qx820.h"

#include "platform/card_protocol.h"
#include "support/sim_card_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using qxprotocol::codes::kSetKi;
using qxprotocol::codes::kSetKp;

// A background command set of groups of confirmed commands, laid out as the driver reads it.
std::vector<std::uint8_t>
backgroundSet(const std::vector<std::vector<TCardCommandPacket>>& groups) {
    // The set header comes first, then for each group its own header followed directly by its
    // packets, with nothing between them. The raw bytes are copied, so the block has the layout of
    // the structures in memory.
    std::vector<std::uint8_t> block(sizeof(TBgCommandSet));
    const TBgCommandSet header{static_cast<uint16_t>(groups.size()), 0};
    std::memcpy(block.data(), &header, sizeof header);
    for (const auto& entries : groups) {
        const TBgCommandGroup group{0, static_cast<uint16_t>(entries.size())};
        const auto* groupBytes = reinterpret_cast<const std::uint8_t*>(&group);
        block.insert(block.end(), groupBytes, groupBytes + sizeof group);
        for (const auto& entry : entries) {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(&entry);
            block.insert(block.end(), bytes, bytes + sizeof entry);
        }
    }
    return block;
}

// Only the code and the argument vary between the tests; the other fields are the same for each
// command.
TCardCommandPacket confirmedCommand(uint16_t code, int32_t argument) {
    return TCardCommandPacket{code, 1, 2, 0, 0, argument};
}

// A copy of the block in memory of exactly the given size, so that a read past it is caught.
std::unique_ptr<std::uint8_t[]> exactCopy(const std::vector<std::uint8_t>& block,
                                          std::size_t size) {
    // The array starts out zeroed. A size below the block's cuts off its tail, and a larger one
    // leaves zeros after it.
    auto copy = std::make_unique<std::uint8_t[]>(size);
    std::memcpy(copy.get(), block.data(), std::min(size, block.size()));
    return copy;
}

class DriverExtrasTest : public qxtest::SimCardTest {};

TEST_F(DriverExtrasTest, ABlockOfOneGroupOfTwoEntriesIsFortyBytes) {
    // The two headers take 8 bytes together and each packet 16, so two packets make 8 + 2 * 16 =
    // 40.
    const auto block = backgroundSet({{confirmedCommand(kSetKp, 7), confirmedCommand(kSetKi, 9)}});
    ASSERT_EQ(block.size(), 40u);

    // One byte short cuts into the last packet, so the first entry still fits and only a check of
    // the second can refuse the block.
    const auto tooSmall = exactCopy(block, 39);
    EXPECT_EQ(QX_SetBgCommandSet(reinterpret_cast<const TBgCommandSet*>(tooSmall.get()), 39),
              crLinkError);
    EXPECT_FALSE(sim().isOpen(0)) << "nothing is opened for a block that does not fit";
    EXPECT_TRUE(log().entries().empty());

    const auto exact = exactCopy(block, 40);
    // The test never calls QX_Open, so this call has to open the card itself once the block has
    // passed its size check.
    EXPECT_EQ(QX_SetBgCommandSet(reinterpret_cast<const TBgCommandSet*>(exact.get()), 40), crOk);
    EXPECT_EQ(card().firmware().storedValue(0, kSetKp), 7);
    EXPECT_EQ(card().firmware().storedValue(0, kSetKi), 9);
    const auto& request = log().entries().back();
    EXPECT_EQ(request.ioctlCode, qxprotocol::kIoctlSetBgCommands);
}

TEST_F(DriverExtrasTest, AGroupCountBeyondTheGivenSizeIsNotReadPast) {
    auto block = backgroundSet({{confirmedCommand(kSetKp, 7)}});
    // This changes the low byte of the header's group count and leaves the size passed in correct.
    // The first group fits, so the call must compare each further group with the bytes that remain
    // instead of relying on the count.
    block[0] = 200; // claims 200 groups in a 24-byte block
    const auto copy = exactCopy(block, block.size());
    EXPECT_EQ(QX_SetBgCommandSet(reinterpret_cast<const TBgCommandSet*>(copy.get()),
                                 static_cast<uint32_t>(block.size())),
              crLinkError);
    EXPECT_FALSE(sim().isOpen(0));
}

TEST_F(DriverExtrasTest, TheResultBufferHoldsTheRepliesOfTheLastSet) {
    // The two commands sit in separate groups, so the test also shows that replies are stored one
    // after the other across groups.
    const auto block = backgroundSet({{confirmedCommand(kSetKp, 7)}, {confirmedCommand(0, 0)}});
    ASSERT_EQ(QX_SetBgCommandSet(reinterpret_cast<const TBgCommandSet*>(block.data()),
                                 static_cast<uint32_t>(block.size())),
              crOk);
    TCardCommandPacket results[2] = {};
    ASSERT_EQ(QX_GetBgCommandResult(results, sizeof results), crOk);
    EXPECT_EQ(results[0].code, kSetKp);
    // For an accepted command the low half of the reply is the code plus the argument, here kSetKp
    // + 7. A refused command leaves zero there, although the call as a whole still returns crOk.
    EXPECT_EQ(results[0].reply & 0xFFFF, kSetKp + 7);
    EXPECT_EQ(results[1].reply & 0xFFFF, 0) << "code 0 is refused";
}

TEST_F(DriverExtrasTest, TheSyncEventIsHandedOverOrForgotten) {
    EXPECT_EQ(QX_SetIntSyncEvent(42), crOk);
    EXPECT_EQ(card().syncEvent(), 42u);
    EXPECT_EQ(QX_SetIntSyncEvent(0), crOk);
    EXPECT_EQ(card().syncEvent(), std::nullopt);
    // The event is set again so that the next call has something to forget. Both 0 and 0xFFFFFFFF
    // mean that there is no event.
    EXPECT_EQ(QX_SetIntSyncEvent(42), crOk);
    EXPECT_EQ(QX_SetIntSyncEvent(0xFFFFFFFFu), crOk);
    EXPECT_EQ(card().syncEvent(), std::nullopt);
}

TEST_F(DriverExtrasTest, TheSyncEventIgnoresTheDriversAnswerButNotAFailedOpen) {
    ASSERT_EQ(QX_Open(), crOk);
    // The card is already open, so the one failed request is the one that hands over the event,
    // and its failure does not reach the caller.
    card().faults().failedRequests = 1;
    EXPECT_EQ(QX_SetIntSyncEvent(42), crOk);

    cardsim::SimSettings settings = cardsim::defaultSimSettings();
    // With the card absent the open itself fails, and that failure is reported.
    settings[0].present = false;
    configureCards(settings);
    EXPECT_EQ(QX_SetIntSyncEvent(42), crLinkError);
}

TEST_F(DriverExtrasTest, ExtrasReportAFailedRequest) {
    // Opening first makes the armed failure hit the request under test and not the open.
    ASSERT_EQ(QX_Open(), crOk);
    card().faults().failedRequests = 1;
    TCardCommandPacket result{};
    EXPECT_EQ(QX_GetBgCommandResult(&result, sizeof result), crLinkError);
    const auto block = backgroundSet({{confirmedCommand(kSetKp, 7)}});
    // The failure armed above was used up by QX_GetBgCommandResult, so it has to be armed again.
    card().faults().failedRequests = 1;
    EXPECT_EQ(QX_SetBgCommandSet(reinterpret_cast<const TBgCommandSet*>(block.data()),
                                 static_cast<uint32_t>(block.size())),
              crLinkError);
}

} // namespace
