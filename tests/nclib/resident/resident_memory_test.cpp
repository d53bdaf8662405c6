// The memory of a long program's block list, as the system sees it: the process's resident
// size around FreeNodes and QXFinal. The pool's own count of its bytes cannot show a mapping
// left in place or a pooled chunk that was relabelled instead of shrunk.
#include "nc_card_fixture.h"

#include "block_store.h"
#include "compile_helpers.h"
#include "palvane.h"
#include "resident_bytes.h"
#include "run_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using palvane::BlockStore;
using palvane::runState;

// Enough blocks that the list is about three times what the pool keeps (about 170 MiB of
// nodes), so that what goes back on each call stands far above the noise of a busy process.
constexpr int kProgramLines = 1'000'000;
constexpr std::int64_t kPoolBound = static_cast<std::int64_t>(BlockStore::kMaxSpareBytes);
constexpr std::int64_t kMiB = std::int64_t{1} << 20;

class ResidentMemory : public nctest::NcCardTest {};

TEST_F(ResidentMemory, ALongListGoesBackToTheSystemOnFreeNodesAndItsPoolOnQXFinal) {
    const std::string program = writeProgram("long.nc", nctest::straightProgram(kProgramLines));
    writeTableSettings();
    QXInit();
    ASSERT_EQ(runState().Initialized, 1);
    BlockStore::releaseSpareChunks(); // no list of an earlier test left in the pool

    const std::int64_t before = nctest::residentBytes();
    ASSERT_EQ(PreCompile(program.c_str(), 1), -1);
    ASSERT_EQ(runState().Blocks.nodeCount(), static_cast<std::size_t>(kProgramLines));
    const std::int64_t held = nctest::residentBytes();
    const std::int64_t listBytes = held - before;
    // The list's nodes are in place (else the figures below would prove nothing).
    ASSERT_GT(listBytes, static_cast<std::int64_t>(kProgramLines * sizeof(TSourceLine)) / 2)
        << "the list took " << listBytes / kMiB << " MiB";

    // What the pool does not keep goes back now: at least half of it, against the noise.
    FreeNodes();
    ASSERT_EQ(runState().CurrentNode, nullptr);
    const std::int64_t freed = nctest::residentBytes();
    EXPECT_GE(held - freed, (listBytes - kPoolBound) / 2)
        << "the list took " << listBytes / kMiB << " MiB and FreeNodes gave back "
        << (held - freed) / kMiB << " MiB; the pool keeps at most " << kPoolBound / kMiB << " MiB";

    // The pool goes back on QXFinal: at least half of what it may hold.
    QXFinal(1);
    const std::int64_t finished = nctest::residentBytes();
    EXPECT_EQ(BlockStore::spareBytes(), 0u);
    EXPECT_GE(freed - finished, kPoolBound / 2)
        << "QXFinal gave back " << (freed - finished) / kMiB << " MiB of a pool of "
        << kPoolBound / kMiB << " MiB";
    EXPECT_LT(finished - before, listBytes / 4)
        << "the process still holds " << (finished - before) / kMiB << " MiB of a list of "
        << listBytes / kMiB << " MiB";
}

} // namespace
