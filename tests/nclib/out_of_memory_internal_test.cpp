// Out of memory in PreCompile is an error of the library, never an exception through the
// host: a program file larger than memory, a runaway expansion under a memory limit. Each
// runs in a child process whose address space is limited.
#include "nc_card_fixture.h"

#include "error_texts.h"
#include "run_state.h"

#include "support/forked_child.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

// Under AddressSanitizer an allocation the system refuses ends the process unless the
// allocator may return null; the library's own large buffers then see the failure as the
// plain allocator gives it.
#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
    return "allocator_may_return_null=1";
}
#endif

namespace {

using namespace nctest;
using palvane::runState;

// Room for the test's own work in the child; far less than either program needs.
constexpr std::size_t kMemoryHeadroom = std::size_t{192} << 20;

class OutOfMemoryTest : public NcCardTest {
protected:
    OutOfMemoryTest() {
        writeTableSettings();
        QXInit();
    }

    // PreCompile of the program fails with error 20 and keeps nothing; a small program
    // compiles afterwards under the same limit.
    bool failsForWantOfMemory(const std::string& program) {
        if (!qxtest::limitAddressSpaceTo(kMemoryHeadroom) || PreCompile(program.c_str(), 1) != 0) {
            return false;
        }
        TErrorInfo info{nullptr, -1};
        GetErrorInfo(&info);
        const palvane::NCRunState& state = runState();
        const bool reported = state.ErrorCode == palvane::kOutOfMemory &&
                              std::string(info.Msg) == "内存不足！" && info.Line == 0;
        const bool nothingKept = PChain() == nullptr && state.CurrentNode == nullptr &&
                                 state.Blocks.nodeCount() == 0 &&
                                 state.Blocks.retainedBytes() == 0 && state.BlocksFileFree == 1;
        const std::string small = writeProgram("small.nc", "G01X1F600\nM30\n");
        const bool compilesAfterwards = PreCompile(small.c_str(), 1) == -1;
        FreeNodes();
        return reported && nothingKept && compilesAfterwards;
    }
};

TEST_F(OutOfMemoryTest, AProgramFileLargerThanMemoryIsAnError) {
    const std::string path = dir.file("huge.nc");
    const int file = ::open(path.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(file, 0);
    // 100 GB, sparse: nothing of it is on the disk.
    const bool sized = ::ftruncate(file, off_t{100} << 30) == 0;
    ::close(file);
    if (!sized) {
        GTEST_SKIP() << "the file system takes no file of 100 GB";
    }
    EXPECT_TRUE(qxtest::passesInChild([&] { return failsForWantOfMemory(path); }));
}

TEST_F(OutOfMemoryTest, ARunawayExpansionUnderAMemoryLimitIsAnError) {
    // Calls itself for ever: without a limit on memory the list bound would stop it.
    const std::string program = writeProgram("runaway.nc", "N1G01X1F600\nM98O1\nM30\n");
    EXPECT_TRUE(qxtest::passesInChild([&] { return failsForWantOfMemory(program); }));
}

} // namespace
