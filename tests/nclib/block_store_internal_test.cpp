// The block list's memory: nodes from chunks sized for the program, faulted in ahead on a
// helper thread that never changes what the buffers hold, reused by the next list.
#include "block_store.h"
#include "compile_helpers.h"
#include "memory_prefault.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using palvane::BlockStore;

// A program of this many lines without subprograms: one node per line.
std::string straightProgram(int lines) {
    std::string text;
    for (int line = 1; line < lines; ++line) {
        text += "G01X" + std::to_string(line) + "\n";
    }
    return text + "M30\n";
}

TEST(BlockStore, AReservedListHandsOutDistinctNodesAndGrowsPastItsReservation) {
    // Well above the size of one large chunk, so that the reservation is a buffer of its own.
    constexpr std::size_t kReserved = 60000;
    BlockStore store;
    store.reserve(kReserved);
    std::vector<TSourceLine*> nodes;
    for (std::size_t k = 0; k < kReserved + 100; ++k) {
        TSourceLine* node = store.newNode();
        std::memset(node, static_cast<int>(k & 0xFF), sizeof *node);
        nodes.push_back(node);
    }
    EXPECT_EQ(store.nodeCount(), kReserved + 100);
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(nodes[k]);
        ASSERT_EQ(bytes[0], k & 0xFF) << k;
        ASSERT_EQ(bytes[sizeof(TSourceLine) - 1], k & 0xFF) << k;
    }
    EXPECT_GE(store.retainedBytes(), nodes.size() * sizeof(TSourceLine));
    store.clear();
    EXPECT_EQ(store.nodeCount(), 0u);
    BlockStore::releaseSpareChunks();
}

TEST(BlockStore, PrefaultingKeepsContentsAndABufferCanGoWhileQueued) {
    constexpr std::size_t kBytes = std::size_t{24} << 20;
    auto* buffer = static_cast<unsigned char*>(palvane::allocateLarge(kBytes));
    for (std::size_t at = 0; at < kBytes; at += 4096) {
        buffer[at] = static_cast<unsigned char>(at / 4096);
    }
    palvane::prefaultInBackground(buffer, kBytes);
    palvane::prefaultInBackground(buffer, kBytes, palvane::PrefaultOrder::kFromBack);
    palvane::forgetPrefault(buffer, kBytes);
    for (std::size_t at = 0; at < kBytes; at += 4096) {
        ASSERT_EQ(buffer[at], static_cast<unsigned char>(at / 4096)) << at;
    }
    palvane::releaseLarge(buffer, kBytes);
    // Released at once after queueing: the helper leaves it first.
    for (int round = 0; round < 8; ++round) {
        void* other = palvane::allocateLarge(kBytes);
        palvane::prefaultInBackground(other, kBytes);
        palvane::releaseLarge(other, kBytes);
    }
}

TEST(BlockStore, ALongProgramIsNoRunawayAndASecondCompileReusesItsList) {
    // More lines than the expansion bound allows nodes beyond one per line.
    const std::string text = straightProgram(30000);
    nctest::CompiledProgram program;
    nctest::compile(program, text, 1000);
    ASSERT_EQ(program.outcome, palvane::CompileOutcome::kBuilt);
    EXPECT_EQ(program.state.Blocks.nodeCount(), 30000u);
    EXPECT_EQ(program.texts().back(), "M30");

    nctest::compile(program, text, 1000);
    ASSERT_EQ(program.outcome, palvane::CompileOutcome::kBuilt);
    const std::vector<std::string> texts = program.texts();
    ASSERT_EQ(texts.size(), 30000u);
    EXPECT_EQ(texts[0], "G01X1");
    EXPECT_EQ(texts[29998], "G01X29999");
}

} // namespace
