// The library as a host binds it: through the shared library's C interface only.
#include "palvane.h"
#include "qx820.h"

#include "platform/message_hooks.h"
#include "support/sim_card_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Points KELMOR_HOME at a temporary directory and answers message boxes from a hook, so the
// library's C calls run against the simulated card without a user.
class LibraryExportsTest : public qxtest::SimCardTest {
protected:
    LibraryExportsTest() {
        setenv("KELMOR_HOME", dir.path().c_str(), 1);
        qxplatform::installMessageBoxHook(
            [](const std::string&, const std::string&, unsigned flags) {
                return qxplatform::defaultMessageBoxAnswer(flags);
            });
    }
    // The body runs before dir is destroyed, so the nodes, the hook and the variable are released
    // while the directory still exists.
    ~LibraryExportsTest() override {
        FreeNodes();
        qxplatform::installMessageBoxHook({});
        unsetenv("KELMOR_HOME");
    }
    qxtest::TempDir dir;
};

TEST_F(LibraryExportsTest, AHostRunsTheCallingOrder) {
    dir.write("XYTable.ini",
              "[Default Parameters]\r\nServo Cycle=200\r\nRapid Speed=3000\r\n"
              "[Initial]\r\nMotion Acceleration=60000\r\n"
              "[Map Axes]\r\nx=1\r\ny=2\r\n[Axis 1]\r\nEquivalent=0.01\r\nMap_a=100\r\n"
              "[Axis 2]\r\nEquivalent=0.01\r\nMap_b=100\r\n");
    ASSERT_EQ(QX_Open(), crOk);
    QXInit();
    dir.write("part.nc", "N1 G91 G01 X1 F600\nM98 O9 L2\nM30\nN9 Y1\nM99\n");
    // -1 is the result for a built list; the failing program below gives 0.
    ASSERT_EQ(PreCompile(dir.file("part.nc").c_str(), 1), -1);
    EXPECT_EQ(dir.read("Blocks.txt"), "");

    int count = 0;
    for (PSourceLine node = PChain(); node != nullptr; node = node->Next) {
        ++count;
    }
    // Three main blocks plus the two blocks from N9 to M99, taken twice for L2: 3 + 2 * 2 = 7.
    EXPECT_EQ(count, 7);
    const PSourceLine first = PChain();
    EXPECT_STREQ(first->Text, "N1G91G01X1F600");
    EXPECT_EQ(first->N, 1);
    EXPECT_EQ(first->DistanceG, 91);
    EXPECT_EQ(first->X, 1.0);
    EXPECT_DOUBLE_EQ(first->F, SpeedConvert(600.0));
    // The 200 is the Servo Cycle written to the ini above, so F600 becomes 0.002.
    EXPECT_DOUBLE_EQ(SpeedConvert(600.0), 200 * 600 / 60000000.0);

    // From here on first points to a freed node and must not be read.
    FreeNodes();
    EXPECT_EQ(PChain(), nullptr);
    QXFinal(0);
    EXPECT_FALSE(sim().isOpen(0));
}

TEST_F(LibraryExportsTest, AFailedPreCompileIsReportedByTextAndLine) {
    dir.write("bad.nc", "G01 X1\nG01 N20 X2\nM30\n");
    EXPECT_EQ(PreCompile(dir.file("bad.nc").c_str(), 4), 0);
    TErrorInfo info{nullptr, 0};
    GetErrorInfo(&info);
    EXPECT_STREQ(info.Msg, "N代码（段号）不在程序段的最前列！");
    // Lines count from 1: the N20 behind G01 stands in the second line.
    EXPECT_EQ(info.Line, 2);
    EXPECT_EQ(PChain(), nullptr);
}

} // namespace
