// The block list's memory: nodes from chunks sized for the program, faulted in ahead on a
// helper thread that never changes what the buffers hold, reused by the next list up to the
// pool's bound.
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

TEST(BlockStore, AResizedBufferKeepsItsContentsUpToTheSmallerSize) {
    // Each byte of a page holds the page's number.
    constexpr std::size_t kPage = 4096;
    const auto fill = [](unsigned char* buffer, std::size_t from, std::size_t to) {
        for (std::size_t at = from; at < to; ++at) {
            buffer[at] = static_cast<unsigned char>(at / kPage);
        }
    };
    const auto holds = [](const unsigned char* buffer, std::size_t bytes) {
        for (std::size_t at = 0; at < bytes; ++at) {
            if (buffer[at] != static_cast<unsigned char>(at / kPage)) {
                return false;
            }
        }
        return true;
    };
    constexpr std::size_t kBytes = std::size_t{2} << 20;
    auto* buffer = static_cast<unsigned char*>(palvane::allocateLarge(kBytes));
    fill(buffer, 0, kBytes);
    // Grown while the helper threads may still fault it in.
    palvane::prefaultInBackground(buffer, kBytes);
    buffer = static_cast<unsigned char*>(palvane::resizeLarge(buffer, kBytes, 3 * kBytes));
    ASSERT_NE(buffer, nullptr);
    ASSERT_TRUE(holds(buffer, kBytes));
    fill(buffer, kBytes, 3 * kBytes);
    buffer = static_cast<unsigned char*>(palvane::resizeLarge(buffer, 3 * kBytes, 2 * kBytes));
    ASSERT_NE(buffer, nullptr);
    ASSERT_TRUE(holds(buffer, 2 * kBytes));
    // Below the size of a mapping of its own the buffer may have to stay as it is (where large
    // buffers are mappings); either way it holds its contents.
    constexpr std::size_t kSmallBytes = palvane::kLargeBufferBytes / 2;
    void* const smaller = palvane::resizeLarge(buffer, 2 * kBytes, kSmallBytes);
    const std::size_t bytes = smaller != nullptr ? kSmallBytes : 2 * kBytes;
    if (smaller != nullptr) {
        buffer = static_cast<unsigned char*>(smaller);
    }
    EXPECT_TRUE(holds(buffer, bytes));
    palvane::releaseLarge(buffer, bytes);
}

TEST(BlockStore, AFreedLongListLeavesThePoolAtMostItsBoundAndTheNextListGrowsWhatItKept) {
    BlockStore::releaseSpareChunks();
    // A long program's list, half as large again as the pool keeps.
    const std::size_t nodes = BlockStore::kMaxSpareBytes / sizeof(TSourceLine) * 3 / 2;
    for (int list = 0; list < 2; ++list) {
        BlockStore store;
        store.reserve(nodes);
        // The pool's chunk was grown to the list, not left beside a new one.
        EXPECT_EQ(BlockStore::spareBytes(), 0u) << list;
        TSourceLine* const reserved = store.reservedNodes(nodes);
        ASSERT_NE(reserved, nullptr);
        std::memset(&reserved[0], 1, sizeof(TSourceLine));
        std::memset(&reserved[nodes - 1], 2, sizeof(TSourceLine));
        store.takeReservedNodes(nodes);
        store.clear();
        EXPECT_GT(BlockStore::spareBytes(), BlockStore::kMaxSpareBytes / 2) << list;
        EXPECT_LE(BlockStore::spareBytes(), BlockStore::kMaxSpareBytes) << list;
    }
    BlockStore::releaseSpareChunks();
    EXPECT_EQ(BlockStore::spareBytes(), 0u);
}

TEST(BlockStore, ALongProgramIsNoRunawayAndASecondCompileReusesItsList) {
    // More lines than the expansion bound allows nodes beyond one per line.
    const std::string text = nctest::straightProgram(30000);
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
