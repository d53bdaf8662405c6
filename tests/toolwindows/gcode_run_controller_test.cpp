// The table window's G-code commands without the window, against the NC library and the
// simulated card on the virtual clock: every message pump lets one servo cycle pass and then
// runs what the operator does at that moment (Pause, Run, Stop, a close), as the window's
// handlers would inside the library's waits.
#include "coordinate_setting_program.h"
#include "gcode_program_files.h"
#include "gcode_run_controller.h"

#include "palvane.h"
#include "qx820.h"

#include "cardsim/sim_settings.h"
#include "platform/card_protocol.h"
#include "platform/message_hooks.h"
#include "support/sim_card_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kelmor {
namespace {

// Same figure as Servo Cycle in the XYTable.ini the fixture writes, so one pump stands for one
// cycle. Pump numbers in the tests are therefore times: pump 2000 is 0.4 s after counting began.
constexpr std::int64_t kServoCycleMicroseconds = 200;
// A test that would hang makes the host quit instead, so that it fails.
constexpr int kPumpsBeforeGivingUp = 3000000;

using qxprotocol::coord::kStartMotion;
// QX_StrtList, QX_AddList and QX_LnXYZ as they reach the card.
constexpr std::uint16_t kStartList = qxprotocol::coord::kOpenList;
constexpr std::uint16_t kAddList = qxprotocol::coord::kReopenList;
// Refusing this one code makes a line fail while the list commands still get through, which is how
// the tests below provoke an error in the middle of a run or on a single block.
constexpr std::uint16_t kLineHeaderXYZ = qxprotocol::coord::kLineHeader2 + 1;

// Lines of 0.1 along X, then M30.
std::string longProgram(int lines) {
    std::string program = "G90G01X0Y0F6000\n";
    for (int line = 1; line <= lines; ++line) {
        program += "X" + std::to_string(line / 10) + "." + std::to_string(line % 10) + "\n";
    }
    return program + "M30\n";
}

class GCodeRunTest : public qxtest::SimCardTest {
protected:
    // The home directory and the ini file are in place before QX_Open and QXInit run. With an
    // equivalent of 0.01 and a map factor of 100, one program unit is 100 pulses on either axis.
    GCodeRunTest() {
        setenv("KELMOR_HOME", dir.path().c_str(), 1);
        dir.write("XYTable.ini",
                  "[Default Parameters]\r\nServo Cycle=200\r\nRapid Speed=3000\r\n"
                  "[Initial]\r\nMotion Acceleration=60000\r\n"
                  "[Map Axes]\r\nx=1\r\ny=2\r\n[Axis 1]\r\nEquivalent=0.01\r\nMap_a=100\r\n"
                  "[Axis 2]\r\nEquivalent=0.01\r\nMap_b=100\r\n");
        EXPECT_EQ(QX_Open(), crOk);
        QXInit();
        // The count goes up before onPump is called, so the first call sees 1 and a test can use 0
        // for "not yet". Whatever onPump calls on the controller runs nested inside the
        // controller.run() that is pumping.
        qxplatform::installMessagePumpHook([this] {
            clock().advance(kServoCycleMicroseconds);
            ++pumps;
            if (onPump) {
                onPump(pumps);
            }
            // True is the request to quit. The bound of 3,000,000 pumps at 200 microseconds each
            // is 600 s of simulated time, far beyond the pump numbers used in these tests.
            return pumps >= kPumpsBeforeGivingUp;
        });
        qxplatform::installMessageBoxHook(
            [](const std::string&, const std::string&, unsigned flags) {
                return qxplatform::defaultMessageBoxAnswer(flags);
            });
    }
    // The pump hook captures this fixture, so it must be taken out before the members it uses are
    // destroyed. The list is freed first, while the hooks are still installed.
    ~GCodeRunTest() override {
        FreeNodes();
        qxplatform::installMessagePumpHook({});
        qxplatform::installMessageBoxHook({});
        unsetenv("KELMOR_HOME");
    }

    // A saved document of this program.
    GCodeDocument document(const std::string& program, const std::string& name = "part.nc") {
        // A second call with the same name overwrites the file. A test that needs another program
        // while one is in use passes its own name, as the one with other.nc does.
        dir.write(name, program);
        GCodeDocument doc;
        doc.present = true;
        doc.fileName = dir.file(name);
        doc.secondLineEmpty = false;
        return doc;
    }

    // The positive limit switch of card axis 1 (X) sits at X = 3 (300 pulses); the cards are
    // rebuilt with it and set up for the table again.
    void limitSwitchOfXAtThree() {
        // Reconfiguring the cards is why QX_Open and QXInit are repeated. QX_LmtsOn acts on the
        // axis chosen by QX_Axis just before it. A failed ASSERT here leaves this helper only; the
        // calling test continues.
        cardsim::SimSettings settings = cardsim::defaultSimSettings();
        settings[0].axes[0].positiveLimit = 300;
        configureCards(settings);
        ASSERT_EQ(QX_Open(), crOk);
        QXInit();
        ASSERT_EQ(QX_Axis(1), crOk);
        ASSERT_EQ(QX_LmtsOn(), crOk);
        ASSERT_EQ(QX_Update(), crOk);
    }

    std::array<double, 4> point() {
        std::array<double, 4> p{};
        EXPECT_EQ(QX_GetPrfPnt(p.data()), crOk);
        return p;
    }

    void expectAt(double x, double y) {
        const auto p = point();
        EXPECT_NEAR(p[0], x, 1e-6);
        EXPECT_NEAR(p[1], y, 1e-6);
    }

    // A status that cannot be read counts as still moving, so a failed call is never taken for a
    // table at rest.
    bool cardAtRest() {
        std::uint16_t status = 0;
        return QX_GetCrdSts(&status) == crOk && (status & CrdAllDone) != 0;
    }

    // Codes the card received from the pump with this number on.
    std::vector<std::uint16_t> codesSince(std::size_t logged) {
        // The argument is an index into the code log, taken earlier from loggedCodes().size(). It
        // is clamped to the present size, so a log that was cleared in between gives an empty
        // result instead of an iterator past the end.
        const auto codes = loggedCodes();
        return {codes.begin() + static_cast<std::ptrdiff_t>(std::min(logged, codes.size())),
                codes.end()};
    }

    // The list and start commands among the codes, each once where it was sent as two items.
    static std::vector<std::uint16_t> listCommands(const std::vector<std::uint16_t>& codes) {
        // Each code is compared with the last one kept, not with its neighbour in the log. Open
        // list, line, open list, start motion becomes open list, start motion; two separate starts
        // with no other list command between them also count as one.
        std::vector<std::uint16_t> commands;
        for (const std::uint16_t code : codes) {
            const bool listCode = code == kStartMotion || code == kStartList || code == kAddList;
            if (listCode && (commands.empty() || commands.back() != code)) {
                commands.push_back(code);
            }
        }
        return commands;
    }

    // Counts raw log entries, so a command sent as two items counts twice. The tests use it for
    // "none" or "more than none", where that makes no difference.
    static int count(const std::vector<std::uint16_t>& codes, std::uint16_t code) {
        return static_cast<int>(std::count(codes.begin(), codes.end(), code));
    }

    // Declaration order matters: the controller holds on to the activity and is therefore declared
    // after it, which also makes it the first of the two to be destroyed. The lambda reads xyLimit
    // when called, not when the controller is built.
    qxtest::TempDir dir;
    LocalGCodeActivity activity;
    bool xyLimit = false;
    GCodeRunController controller{activity, TableAxes{{1, 2, 3}, 2}, [this] { return xyLimit; }};
    int pumps = 0;
    std::function<void(int)> onPump;
};

TEST_F(GCodeRunTest, ADocumentRunsToItsEndAndTheTableStandsWhereTheProgramEnds) {
    // The call returns only when the run is over, since the pump hook drives the clock from inside
    // it. With absolute coordinates the path is (5, 3), (10, 3), (10, 8).
    const GCodeOutcome outcome =
        controller.run(document("N1 G90 G01 X5 Y3 F600\nN2 X10\nN3 Y8\nN4 M30\n"), kRunLoad);
    EXPECT_EQ(outcome.end, GCodeEnd::Finished);
    EXPECT_EQ(outcome.messages, std::vector<GCodeMessage>{runFinishedMessage()});
    EXPECT_TRUE(cardAtRest());
    expectAt(10.0, 8.0);
    const std::string blocks = dir.read("Blocks.txt");
    // The blocks are looked for with their spaces removed: "N1 G90 G01 X5 Y3 F600" is expected as
    // N1G90G01X5Y3F600.
    for (const char* block : {"N1G90G01X5Y3F600", "N2X10", "N3Y8"}) {
        EXPECT_NE(blocks.find(block), std::string::npos) << block << " in " << blocks;
    }
    EXPECT_FALSE(activity.busy());
    EXPECT_EQ(PChain(), nullptr) << "the list is freed";
}

TEST_F(GCodeRunTest, RefusedDocumentsAreNeverPreCompiled) {
    struct Case {
        const char* what;
        bool present, modified, secondLineEmpty;
        GCodeEnd end;
        bool closesWindow;
    };
    // A missing document and an unsuitable one end differently: the first asks for a document and
    // leaves the window open, the other two are refused with a message and close the window.
    for (const Case& c : {Case{"no document", false, false, false, GCodeEnd::NeedsDocument, false},
                          Case{"modified", true, true, false, GCodeEnd::Refused, true},
                          Case{"one line", true, false, true, GCodeEnd::Refused, true}}) {
        SCOPED_TRACE(c.what);
        GCodeDocument doc = document("G01 X1 F600\nM30\n");
        doc.present = c.present;
        doc.modified = c.modified;
        doc.secondLineEmpty = c.secondLineEmpty;
        log().clear();
        const GCodeOutcome outcome = controller.run(doc, kRunLoad);
        EXPECT_EQ(outcome.end, c.end);
        EXPECT_EQ(outcome.closeTableWindow, c.closesWindow);
        if (c.end == GCodeEnd::Refused) {
            EXPECT_EQ(outcome.messages, std::vector<GCodeMessage>{documentMustBeSavedMessage()});
        }
        // The log was cleared just before the run, so no open-list command here means that this
        // call never began a list on the card.
        EXPECT_EQ(count(loggedCodes(), kStartList), 0);
        expectAt(0.0, 0.0);
    }
}

TEST_F(GCodeRunTest, APreCompileErrorInLineThreeShowsTheLibraryMessageAndLine) {
    // N20 stands behind G01 in the third line, which breaks the rule that a block number comes
    // first. The outcome joins the library's text and the line number with a line break.
    const GCodeOutcome outcome =
        controller.run(document("N1 G01 X1 F600\nN2 X2\nG01 N20 X3\nM30\n"), kRunLoad);
    EXPECT_EQ(outcome.end, GCodeEnd::PrecompileFailed);
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages[0].text,
              QStringLiteral("错误：N代码（段号）不在程序段的最前列！\r\nat line 3"));
    EXPECT_EQ(outcome.messages[0].caption, QStringLiteral("预编译错误"));
    EXPECT_EQ(outcome.messages[0].flags, qxplatform::kMbOk | qxplatform::kMbIconError);
    EXPECT_FALSE(activity.busy());
}

TEST_F(GCodeRunTest, AnExecutionErrorLeavesTheTableStoppedAndIsShownOnce) {
    // The refusal begins at pump 30 and not before the run, so the program passes pre-compilation
    // and fails while it is being executed.
    onPump = [this](int pump) {
        if (pump == 30) {
            card().faults().refusedCodes = {kLineHeaderXYZ};
        }
    };
    const GCodeOutcome outcome = controller.run(document(longProgram(200)), kRunLoad);
    EXPECT_EQ(outcome.end, GCodeEnd::ExecutionError);
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages[0].caption, QStringLiteral("编译错误"));
    EXPECT_TRUE(outcome.messages[0].text.startsWith(QStringLiteral("错误：")));
    EXPECT_TRUE(outcome.messages[0].text.contains(QStringLiteral("\r\nat line ")));
    EXPECT_EQ(PChain(), nullptr);
    // The fault and the pump action are removed before the card is left to settle. From here the
    // clock is advanced directly, up to 20000 cycles or 4 s, because no run is pumping any more.
    card().faults().refusedCodes.clear();
    onPump = nullptr;
    for (int cycle = 0; cycle < 20000 && !cardAtRest(); ++cycle) {
        clock().advance(kServoCycleMicroseconds);
    }
    const auto stoppedAt = point();
    for (int cycle = 0; cycle < 5000; ++cycle) {
        clock().advance(kServoCycleMicroseconds);
    }
    EXPECT_EQ(point(), stoppedAt) << "the table stays stopped";
    // The whole program would end at X20, so a smaller value shows that the error cut it short.
    EXPECT_LT(stoppedAt[0], 20.0);
}

TEST_F(GCodeRunTest, PauseThenRunBeforeTheWholeProgramWentOverReopensTheListAndStarts) {
    std::array<double, 4> pausedAt{};
    std::size_t resumedFrom = 0;
    // The position is taken 2000 pumps (0.4 s) after the pause, not at once, because the table
    // still has to slow down. It is compared another 0.8 s later, just before the run is resumed.
    onPump = [&](int pump) {
        if (pump == 2000) {
            EXPECT_EQ(controller.pause().end, GCodeEnd::Paused);
        } else if (pump == 4000) {
            pausedAt = point();
        } else if (pump == 8000) {
            EXPECT_EQ(point(), pausedAt) << "the table stands while paused";
            EXPECT_FALSE(controller.listComplete());
            resumedFrom = loggedCodes().size();
            // While a run is paused, run() means resume and takes no new program, so an empty
            // document will do. With the list still incomplete it has to be reopened before the
            // motion is started, in that order.
            EXPECT_EQ(controller.run(GCodeDocument{}, kRunLoad).end, GCodeEnd::Resumed);
            EXPECT_EQ(listCommands(codesSince(resumedFrom)),
                      (std::vector<std::uint16_t>{kAddList, kStartMotion}));
        }
    };
    const GCodeOutcome outcome = controller.run(document(longProgram(1100)), kRunLoad);
    EXPECT_EQ(outcome.end, GCodeEnd::Finished);
    EXPECT_EQ(outcome.messages, std::vector<GCodeMessage>{runFinishedMessage()});
    // Shows that the run lasted past the resume step; otherwise the checks inside onPump might
    // never have been reached.
    EXPECT_GT(pumps, 8000);
    expectAt(110.0, 0.0);
}

TEST_F(GCodeRunTest, PauseThenRunAfterTheWholeProgramWentOverOnlyStartsTheMotion) {
    std::array<double, 4> pausedAt{};
    std::size_t resumedFrom = 0;
    bool paused = false;
    // The program is short enough to be on the card as a whole before the motion ends. The pause
    // is therefore tied to listComplete() and not to a fixed pump number.
    onPump = [&](int) {
        if (!paused && controller.listComplete()) {
            paused = true;
            EXPECT_EQ(controller.pause().end, GCodeEnd::Paused);
            pausedAt = point();
            // Here the variable holds a pump number, 3000 pumps or 0.6 s after the pause, and not
            // a place in the code log.
            resumedFrom = pumps + 3000;
        } else if (paused && static_cast<std::size_t>(pumps) == resumedFrom) {
            // Motion must still be left over, or the resume would have nothing to start. The
            // position was read at the moment of the pause, so the table may have gone on by its
            // slowing-down distance, for which 0.5 is allowed.
            EXPECT_LT(point()[0], 10.0);
            EXPECT_NEAR(point()[0], pausedAt[0], 0.5) << "no more than the stop's ramp";
            const std::size_t logged = loggedCodes().size();
            EXPECT_EQ(controller.run(GCodeDocument{}, kRunLoad).end, GCodeEnd::Resumed);
            EXPECT_EQ(listCommands(codesSince(logged)), std::vector<std::uint16_t>{kStartMotion});
        }
    };
    const GCodeOutcome outcome = controller.run(document("G90 G01 X10 Y0 F600\nM30\n"), kRunLoad);
    ASSERT_TRUE(paused);
    EXPECT_EQ(outcome.end, GCodeEnd::Finished);
    EXPECT_EQ(outcome.messages, std::vector<GCodeMessage>{runFinishedMessage()});
    expectAt(10.0, 0.0);
}

TEST_F(GCodeRunTest, StopEndsTheRunWithoutTheFinishedMessageAndTheNextRunWorks) {
    // The stop is given inside the pump, so two outcomes exist: the one stop() returns at once and
    // the one the interrupted run() returns afterwards. Both say Stopped, and the run's own
    // carries no message.
    onPump = [&](int pump) {
        if (pump == 3000) {
            EXPECT_EQ(controller.stop().end, GCodeEnd::Stopped);
        }
    };
    const GCodeOutcome stopped = controller.run(document(longProgram(1100)), kRunLoad);
    EXPECT_EQ(stopped.end, GCodeEnd::Stopped);
    EXPECT_TRUE(stopped.messages.empty());
    EXPECT_FALSE(activity.busy());
    EXPECT_EQ(PChain(), nullptr);
    onPump = nullptr;
    // run() can return while the table is still slowing down, so the position is read only after
    // the card reports that all motion is done.
    while (!cardAtRest()) {
        clock().advance(kServoCycleMicroseconds);
    }
    const double stoppedX = point()[0];
    EXPECT_LT(stoppedX, 100.0);
    EXPECT_EQ(controller.stop().end, GCodeEnd::Ignored) << "no run: nothing to stop";

    // A fresh program after the stop must not inherit the stop request, the old list or the busy
    // mark; reaching (1, 1) shows that it does not.
    const GCodeOutcome next =
        controller.run(document("G90 G01 X1 Y1 F600\nM30\n", "next.nc"), kRunLoad);
    EXPECT_EQ(next.end, GCodeEnd::Finished);
    expectAt(1.0, 1.0);
}

TEST_F(GCodeRunTest, AfterZeroingTheNextRunEndsQuietlyAndTheOneAfterSaysFinished) {
    ASSERT_EQ(controller.run(document("G90 G01 X4 Y2 F600\nM30\n"), kRunLoad).messages.size(), 1u);
    // Zeroing is itself a short program, written to Zero.nc and run. It suppresses the finished
    // message for itself and for the one run that follows, after which the message returns.
    const GCodeOutcome zero = controller.zeroCoordinates();
    EXPECT_EQ(zero.end, GCodeEnd::Finished);
    EXPECT_TRUE(zero.messages.empty());
    EXPECT_EQ(dir.read("Zero.nc"), "N100 G92 X0 Y0 Z0\r\nN9999 M30\r\n");

    // The step is relative, so the same document has a distance to travel in both runs.
    const GCodeDocument doc = document("G91 G01 X1 Y0 F600\nM30\n", "step.nc");
    const GCodeOutcome first = controller.run(doc, kRunLoad);
    EXPECT_EQ(first.end, GCodeEnd::Finished);
    EXPECT_TRUE(first.messages.empty());
    const GCodeOutcome second = controller.run(doc, kRunLoad);
    EXPECT_EQ(second.messages, std::vector<GCodeMessage>{runFinishedMessage()});
}

TEST_F(GCodeRunTest, ATypedBlockRunsThroughMdiInTheProgramDirectory) {
    // An empty entry is not an error: the program file is written empty and the segment still
    // counts as finished.
    const GCodeOutcome empty = controller.singleBlock(QString());
    EXPECT_EQ(empty.messages, std::vector<GCodeMessage>{segmentFinishedMessage()});
    EXPECT_EQ(dir.read(kMdiProgramName), "");

    // The typed text gets a line end and a closing M30 block of its own, so the operator need not
    // type one.
    const GCodeOutcome outcome = controller.singleBlock(QStringLiteral("G90 G01 X3 Y4 F600"));
    EXPECT_EQ(outcome.end, GCodeEnd::Finished);
    EXPECT_EQ(outcome.messages, std::vector<GCodeMessage>{segmentFinishedMessage()});
    EXPECT_EQ(outcome.ncCodeText, QStringLiteral("N10 "));
    EXPECT_EQ(dir.read(kMdiProgramName), "G90 G01 X3 Y4 F600\r\nN9999 M30\r\n");
    expectAt(3.0, 4.0);
    EXPECT_EQ(PChain(), nullptr) << "the typed block's list is freed";
    EXPECT_FALSE(activity.busy());
}

TEST_F(GCodeRunTest, ParameterBlocksSendTheirLineOrArcAndCheckTheAngle) {
    const TableSpeeds speeds{3000.0, 600.0, 200.0};
    ParameterBlock line;
    line.motionType = 0;
    line.values.xe = 4.0;
    line.values.ye = 5.0;
    const GCodeOutcome moved = controller.singleBlock(line, speeds);
    EXPECT_EQ(moved.end, GCodeEnd::Finished);
    EXPECT_EQ(moved.messages, std::vector<GCodeMessage>{segmentFinishedMessage()});
    expectAt(4.0, 5.0);

    // The first direction item is the card's clockwise sense (G02): from (4, 5) to (14, 5)
    // about (9, 5) clockwise passes above the chord.
    ParameterBlock arc;
    // The chord from (4, 5) to (14, 5) is 10 long, twice the radius, so the centre is (9, 5) and
    // the arc is half a circle. Its top is at y = 5 + 5 = 10, the height checked below.
    arc.motionType = 5;
    arc.values.xe = 14.0;
    arc.values.ye = 5.0;
    arc.values.r = 5.0;
    arc.values.direction = arcDirection(0);
    double highestY = -1e9;
    // The end point is the same for both directions, so the height is sampled on every pump to
    // tell them apart. Sampling once per cycle can miss the exact top, hence the tolerance of
    // 0.05.
    onPump = [&](int) { highestY = std::max(highestY, point()[1]); };
    EXPECT_EQ(controller.singleBlock(arc, speeds).end, GCodeEnd::Finished);
    expectAt(14.0, 5.0);
    EXPECT_NEAR(highestY, 10.0, 0.05) << "clockwise from left to right goes over the top";
    // The first two characters of an item's text hold its number, such as "1 " or "-1". Changing
    // the order of the items or their text without arcDirection() would fail here.
    for (int item = 0; item < 2; ++item) {
        EXPECT_EQ(QString::fromUtf8(kArcDirectionItems[static_cast<std::size_t>(item)])
                      .left(2)
                      .trimmed()
                      .toInt(),
                  arcDirection(item))
            << "the item says the value it sends";
    }

    ParameterBlock wide;
    wide.motionType = 4;
    wide.values.angle = 400.0;
    // Cleared after the earlier moves, so that an empty log proves the angle was tested before
    // anything went to the card.
    log().clear();
    const GCodeOutcome refused = controller.singleBlock(wide, speeds);
    EXPECT_EQ(refused.end, GCodeEnd::InputRejected);
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_EQ(refused.messages[0].text, QStringLiteral("Please input value between -360 and 360"));
    EXPECT_TRUE(loggedCodes().empty()) << "nothing sent";
    EXPECT_FALSE(activity.busy());
    // Speed per minute becomes distance per servo cycle: 2000 / 60 is 33.333 per second, and times
    // 0.0002 s this gives 0.0066667.
    EXPECT_NEAR(pathVelocityPerCycle(2000.0, 200.0), 0.0066667, 1e-7);
}

TEST_F(GCodeRunTest, AParameterBlockTheCardRefusesIsReportedAndNotWaitedFor) {
    ParameterBlock line;
    line.values.xe = 4.0;
    card().faults().refusedCodes = {kLineHeaderXYZ};
    const GCodeOutcome outcome = controller.singleBlock(line, TableSpeeds{3000.0, 600.0, 200.0});
    card().faults().refusedCodes.clear();
    EXPECT_EQ(outcome.end, GCodeEnd::CardCallFailed);
    EXPECT_EQ(outcome.messages, std::vector<GCodeMessage>{cardCommandErrorMessage()});
    // No pump at all means that the controller never entered its wait. Waiting for a block the
    // card did not take would have no motion to wait for.
    EXPECT_EQ(pumps, 0);
}

TEST_F(GCodeRunTest, AParameterBlockIsNotSentWhileATableAxisIsAtItsSwitch) {
    cardsim::SimSettings settings = cardsim::defaultSimSettings();
    // The table stands at 0 after the cards are configured, so a negative limit of 0 is reached
    // without any move. Index 1 is the second axis of the table's card, Y.
    settings[0].axes[1].negativeLimit = 0; // Y- triggered where the table stands
    configureCards(settings);
    ASSERT_EQ(QX_Open(), crOk);
    QXInit();
    ParameterBlock line;
    line.values.xe = 4.0;
    line.values.ye = 4.0;
    log().clear();
    const GCodeOutcome outcome = controller.singleBlock(line, TableSpeeds{3000.0, 600.0, 200.0});
    EXPECT_EQ(outcome.end, GCodeEnd::AxisFault);
    // The first number is the coordinate counted from 0 and the second the card axis counted from
    // 1, so 1 and 2 both mean Y here.
    EXPECT_EQ(outcome.messages, std::vector<GCodeMessage>{blockRefusedMessage(
                                    1, 2, palvane::CardStopReason::kNegativeLimit)});
    EXPECT_EQ(count(loggedCodes(), kLineHeaderXYZ), 0);
    EXPECT_FALSE(activity.busy());
    EXPECT_FALSE(controller.runActive());
}

// --- Machine safety -------------------------------------------------------------------------

TEST_F(GCodeRunTest, APauseBeforeTheBufferFillsHoldsTheTableUntilRun) {
    // Paused before the card's buffer was ever full: no block is fed, so nothing can start
    // the buffered motion while the pause stands.
    std::size_t pausedCodes = 0;
    // Pump 5 is 1 ms into the run. The check comes at pump 20000, about 4 s later, and expects
    // exactly 0.0, since even a short start of the motion would leave another value.
    onPump = [&](int pump) {
        if (pump == 5) {
            EXPECT_EQ(controller.pause().end, GCodeEnd::Paused);
            pausedCodes = loggedCodes().size();
        } else if (pump == 20000) {
            const auto whilePaused = codesSince(pausedCodes);
            EXPECT_EQ(count(whilePaused, kStartMotion), 0) << "nothing restarted the program";
            EXPECT_EQ(point()[0], 0.0) << "the table never moved";
            EXPECT_EQ(controller.run(GCodeDocument{}, kRunLoad).end, GCodeEnd::Resumed);
        }
    };
    const GCodeOutcome outcome = controller.run(document(longProgram(1100)), kRunLoad);
    EXPECT_EQ(outcome.end, GCodeEnd::Finished);
    expectAt(110.0, 0.0);
}

TEST_F(GCodeRunTest, APauseWhileTheLibraryFillsTheBufferIsNotOverriddenByItsStart) {
    // The pause arrives inside ReadCurrent before the library's first start of the list; the
    // library then starts the motion on its full buffer, and the hold stops it again.
    std::array<double, 4> heldAt{};
    int pausedAt = 0;
    onPump = [&](int pump) {
        // readCurrentLive() ties the pause to the moment the library is inside its call, whatever
        // pump that is. A pausedAt of 0 means that the pause has not been given yet.
        if (pausedAt == 0 && controller.readCurrentLive()) {
            EXPECT_EQ(controller.pause().end, GCodeEnd::Paused);
            pausedAt = pump;
        } else if (pump == 30000) {
            heldAt = point();
        } else if (pump == 60000) {
            EXPECT_EQ(point(), heldAt) << "the table stands while paused";
            // The motion may have begun for a moment, so some travel is accepted, but less than
            // five of the 0.1 lines. Standing still is then judged over 30000 pumps, or 6 s.
            EXPECT_LT(heldAt[0], 0.5);
            controller.run(GCodeDocument{}, kRunLoad);
        }
    };
    const GCodeOutcome outcome = controller.run(document(longProgram(1100)), kRunLoad);
    EXPECT_EQ(outcome.end, GCodeEnd::Finished);
    EXPECT_GT(pumps, 60000);
    expectAt(110.0, 0.0);
}

TEST_F(GCodeRunTest, ACloseDuringARunStopsTheTableEndsTheLoopAndThenFreesTheList) {
    bool closeNow = true;
    onPump = [&](int pump) {
        if (pump == 3000) {
            // False tells the window to stay: run() is still on the stack below this call and uses
            // the controller. The close is carried out later through closeTableWindow in the run's
            // outcome. Starting closeNow as true makes sure that the false came from this call.
            closeNow = controller.requestClose();
            EXPECT_TRUE(controller.runActive());
        }
    };
    const GCodeOutcome outcome = controller.run(document(longProgram(1100)), kRunLoad);
    EXPECT_FALSE(closeNow);
    EXPECT_EQ(outcome.end, GCodeEnd::Closed);
    EXPECT_TRUE(outcome.closeTableWindow);
    EXPECT_TRUE(outcome.messages.empty());
    EXPECT_EQ(PChain(), nullptr);
    EXPECT_FALSE(activity.busy());
    EXPECT_TRUE(controller.requestClose()) << "nothing runs any more";
    for (int cycle = 0; cycle < 20000 && !cardAtRest(); ++cycle) {
        clock().advance(kServoCycleMicroseconds);
    }
    EXPECT_LT(point()[0], 100.0);
}

TEST_F(GCodeRunTest, AStopWhileAPausedLibraryWaitsForRoomEndsTheRun) {
    // Paused after the motion started: the library waits inside ReadCurrent for room in a
    // full buffer that no longer drains. The stop must still end the loop.
    int stoppedAt = 0;
    onPump = [&](int pump) {
        if (pump == 2000) {
            controller.pause();
        } else if (pump == 20000) {
            // Confirms that the situation under test has come about; without it a stop at some
            // other moment would pass as well.
            EXPECT_TRUE(controller.readCurrentLive()) << "the library waits for room";
            EXPECT_EQ(controller.stop().end, GCodeEnd::Stopped);
            stoppedAt = pump;
        }
    };
    const GCodeOutcome outcome = controller.run(document(longProgram(1100)), kRunLoad);
    EXPECT_EQ(outcome.end, GCodeEnd::Stopped);
    // A bound of 1000 pumps, or 0.2 s. A loop that kept waiting for room would run on until the
    // pump limit made the host quit.
    EXPECT_LT(pumps, stoppedAt + 1000) << "the loop ended soon after the stop";
    EXPECT_EQ(PChain(), nullptr);
    const auto at = point();
    for (int cycle = 0; cycle < 5000; ++cycle) {
        clock().advance(kServoCycleMicroseconds);
    }
    EXPECT_EQ(point(), at) << "nothing left on the card runs";
}

TEST_F(GCodeRunTest, AStopOrCloseWhileACoordinateSettingBlockDrainsTheListEndsTheRun) {
    struct Case {
        const char* request;
        std::function<void(GCodeRunController&)> give;
        GCodeEnd end;
    };
    const Case cases[] = {
        {"Stop", [](GCodeRunController& c) { EXPECT_EQ(c.stop().end, GCodeEnd::Stopped); },
         GCodeEnd::Stopped},
        {"close", [](GCodeRunController& c) { EXPECT_FALSE(c.requestClose()); }, GCodeEnd::Closed},
    };
    for (const Case& request : cases) {
        SCOPED_TRACE(request.request);
        // The count runs on across runs of one test, so it is set back to keep requestedAt and the
        // bound below relative to this case.
        pumps = 0;
        int requestedAt = 0;
        const std::size_t logged = loggedCodes().size();
        // The first pump after the library started the list is inside the drain of a G92
        // block: nothing else of this program starts the motion before the last block.
        onPump = [&](int pump) {
            // Counting starts from this case's place in the log, or the start commands of the case
            // before would trigger the request too early.
            if (requestedAt == 0 && controller.readCurrentLive() &&
                count(codesSince(logged), kStartMotion) > 0) {
                requestedAt = pump;
                request.give(controller);
            }
        };
        const GCodeOutcome outcome = controller.run(document(coordinateSettingProgram()), kRunLoad);
        // The action refers to variables of this loop pass and would go on watching during the
        // next run, so it is removed as soon as the stopped run returns.
        onPump = nullptr;
        ASSERT_GT(requestedAt, 0) << "the request came while a block drained the list";
        EXPECT_EQ(outcome.end, request.end);
        EXPECT_LT(pumps, requestedAt + 100) << "the drain gave up soon after the request";
        EXPECT_FALSE(activity.busy());
        EXPECT_EQ(PChain(), nullptr);
        // Checked straight after run() returns, with no settling loop: a request given during a
        // drain must leave the card at rest by then.
        EXPECT_TRUE(cardAtRest()) << "nothing of the stopped run moves";

        // The next run is not given up: every block sets its coordinates and the step runs.
        const GCodeOutcome next = controller.run(document(coordinateSettingProgram()), kRunLoad);
        EXPECT_EQ(next.end, GCodeEnd::Finished);
        expectAt(60.5, 59.5);
    }
}

TEST_F(GCodeRunTest, ASecondProgramIsNotStartedWhileARunIsActive) {
    GCodeOutcome heldOff;
    GCodeOutcome zeroHeldOff;
    onPump = [&](int pump) {
        if (pump == 100) {
            // The active run is not paused, so run() here means a new program and is turned away.
            // Only a paused run would take the call as a resume.
            heldOff = controller.run(document("G01 X1 F600\nM30\n", "other.nc"), kRunLoad);
            zeroHeldOff = controller.zeroCoordinates();
        }
    };
    const GCodeOutcome outcome = controller.run(document("G90 G01 X5 Y0 F600\nM30\n"), kRunLoad);
    EXPECT_EQ(heldOff.end, GCodeEnd::Busy);
    EXPECT_EQ(zeroHeldOff.end, GCodeEnd::Busy);
    EXPECT_EQ(outcome.end, GCodeEnd::Finished);
    // X5 is the end of the first program; the refused one would have gone to X1 and the refused
    // zeroing would have reset the coordinates.
    expectAt(5.0, 0.0);
}

TEST_F(GCodeRunTest, ALimitSwitchAfterTheProgramWentOverIsReportedNotFinished) {
    // A host that only waits for all motion done would call this run finished.
    limitSwitchOfXAtThree();
    // The program heads for X5 but the switch is at X3. Its single move is already on the card
    // when the switch triggers, so the controller has to find the stop while it waits for the end.
    const GCodeOutcome outcome = controller.run(document("G90G01X5Y0F6000\nM30\n"), kRunLoad);
    EXPECT_EQ(outcome.end, GCodeEnd::CardStopped);
    EXPECT_EQ(outcome.messages, std::vector<GCodeMessage>{cardStoppedMessage(
                                    0, 1, palvane::CardStopReason::kPositiveLimit)});
    EXPECT_FALSE(activity.busy());
    // The table passes the switch by its slowing-down distance, so the bound is 4 and not 3.
    EXPECT_LT(point()[0], 4.0);
}

TEST_F(GCodeRunTest, ALimitSwitchDuringALongRunIsTheLibrarysErrorWithTheAxis) {
    limitSwitchOfXAtThree();
    // With 1100 lines the library is still feeding blocks when X reaches 3, so the stop comes back
    // as its execution error and not as CardStopped. The expected text names the X axis, card axis
    // 1, and its positive limit.
    const GCodeOutcome outcome = controller.run(document(longProgram(1100)), kRunLoad);
    EXPECT_EQ(outcome.end, GCodeEnd::ExecutionError);
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_TRUE(outcome.messages[0].text.contains(QStringLiteral("X轴（1号轴）正限位触发")))
        << outcome.messages[0].text.toStdString();
    EXPECT_FALSE(activity.busy());
    EXPECT_LT(point()[0], 4.0);
}

} // namespace
} // namespace kelmor
