// What the axis command set sends for its arguments, what it refuses before sending, and
// how the getters read their replies.
#include "qx820.h"

#include "platform/card_protocol.h"
#include "support/sim_card_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Checks the axis calls from both ends: what reaches the simulated card when a setter or getter is
// called, and what the caller gets back. The fixture opens the card once per test; the tests then
// make calls and read the card's log for code, argument and word counts. Tables of calls drive
// most of the checks, and the log is cleared before a row whose traffic is counted, as the log
// otherwise keeps growing. Link failures and refusals are produced by setting faults on the card,
// which stay part of its state until used up or reset.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

class AxisEncodingTest : public qxtest::SimCardTest {
protected:
    AxisEncodingTest() {
        // A fatal ASSERT cannot be used in a constructor, so a failed open is recorded here and
        // the test body still runs.
        EXPECT_EQ(QX_Open(), crOk);
        // Whatever opening the card has logged must not count as traffic of the test.
        log().clear();
    }
    // The one command the call sent: its code and argument.
    void expectSent(std::uint16_t code, std::int32_t argument, const char* what) {
        const auto commands = log().commands();
        // Needs a log cleared just before the call under test. The fatal check also keeps front()
        // off an empty list; it leaves this helper only, so a caller's loop goes on to its next
        // row.
        ASSERT_EQ(commands.size(), 1u) << what;
        EXPECT_EQ(commands.front().code, code) << what;
        EXPECT_EQ(commands.front().argument, argument) << what;
        // Setters send two argument words even when the value is small or zero, and expect one
        // word back.
        EXPECT_EQ(commands.front().argWords, 2) << what;
        EXPECT_EQ(commands.front().replyWords, 1) << what;
    }
};

// Velocity, acceleration and ratio travel as 16.16 fixed point, cut towards zero: 1.5 x 65536 =
// 98304, 0.0076 x 65536 = 498.07 gives 498, and 1e-6 gives 0. Jerk is scaled by 2^32 instead, so
// 0.1 becomes 429496729. QX_SetMAcc sends just the low 16 bits of the 16.16 value, which is why
// 1.5 (0x18000) and -0.5 (0xFFFF8000) both expect 32768.
TEST_F(AxisEncodingTest, SettersSendTheirCodeAndFixedPointArgument) {
    // Some arguments pack two halves. QX_SetSpyItem(2, 3) puts its second argument on top: 3 x
    // 65536 + 2 = 196610. The low half of QX_SetSmplTm is the time over 0.03051757813, cut to a
    // whole number (100 gives 3276), while its high half falls as the time grows. Several calls
    // share a code and differ in the argument alone, such as QX_EncOn with 0 and QX_EncOff with 1.
    // For QX_Axis(3) the argument is 0, so the axis number is not sent there.
    const struct {
        const char* what;
        std::function<TCardResult()> call;
        std::uint16_t code;
        std::int32_t argument;
    } cases[] = {
        {"QX_Axis(3)", [] { return QX_Axis(3); }, 50, 0},
        {"QX_PrflT", [] { return QX_PrflT(); }, 1, 0},
        {"QX_PrflS", [] { return QX_PrflS(); }, 2, 0},
        {"QX_PrflV", [] { return QX_PrflV(); }, 4, 0},
        {"QX_PrflG(6)", [] { return QX_PrflG(6); }, 5, 6},
        {"QX_SetPos(-70000)", [] { return QX_SetPos(-70000); }, 65, -70000},
        {"QX_SetVel(1.5)", [] { return QX_SetVel(1.5); }, 66, 98304},
        {"QX_SetVel(-0.5)", [] { return QX_SetVel(-0.5); }, 66, -32768},
        {"QX_SetVel(1e-6) truncates", [] { return QX_SetVel(1e-6); }, 66, 0},
        {"QX_SetAcc(0.0076)", [] { return QX_SetAcc(0.0076); }, 67, 498},
        {"QX_SetMAcc(1.5) low half", [] { return QX_SetMAcc(1.5); }, 72, 32768},
        {"QX_SetMAcc(-0.5) low half", [] { return QX_SetMAcc(-0.5); }, 72, 32768},
        {"QX_SetJerk(0.1)", [] { return QX_SetJerk(0.1); }, 68, 429496729},
        {"QX_SetRatio(-2.25)", [] { return QX_SetRatio(-2.25); }, 69, -147456},
        {"QX_SetBrkCn", [] { return QX_SetBrkCn(123456); }, 64, 123456},
        {"QX_CtrlMode", [] { return QX_CtrlMode(1); }, 83, 1},
        {"QX_Home", [] { return QX_Home(-5); }, 86, -5},
        {"QX_Index(1)", [] { return QX_Index(1); }, 87, 1},
        {"QX_SetTime(65535)", [] { return QX_SetTime(65535); }, 71, 65535},
        {"QX_SetSpyOn(-1)", [] { return QX_SetSpyOn(-1); }, 71, -1},
        {"QX_SetSpyItem(2, 3)", [] { return QX_SetSpyItem(2, 3); }, 70, 196610},
        {"QX_SetSmplTm(100)", [] { return QX_SetSmplTm(100.0); }, 43, (320 << 16) + 3276},
        {"QX_SetSmplTm(48)", [] { return QX_SetSmplTm(48.0); }, 43, (667 << 16) + 1572},
        {"QX_SetSmplTm(1976)", [] { return QX_SetSmplTm(1976.0); }, 43, (16 << 16) + 64749},
        {"QX_SetKp(32768)", [] { return QX_SetKp(32768); }, 76, 32768},
        {"QX_SetKi", [] { return QX_SetKi(10); }, 77, 10},
        {"QX_SetKd", [] { return QX_SetKd(60); }, 78, 60},
        {"QX_SetKvff", [] { return QX_SetKvff(1); }, 79, 1},
        {"QX_SetKaff", [] { return QX_SetKaff(2); }, 80, 2},
        {"QX_SetILmt", [] { return QX_SetILmt(32767); }, 81, 32767},
        {"QX_SetPosErr", [] { return QX_SetPosErr(0xFFFF); }, 82, 0xFFFF},
        {"QX_SetMtrLmt", [] { return QX_SetMtrLmt(20000); }, 74, 20000},
        {"QX_SetMtrCmd(-5) sign-extended", [] { return QX_SetMtrCmd(-5); }, 73, -5},
        {"QX_SetMtrBias(-5) sign-extended", [] { return QX_SetMtrBias(-5); }, 75, -5},
        {"QX_LmtSns", [] { return QX_LmtSns(0xFF); }, 44, 0xFF},
        {"QX_EncSns", [] { return QX_EncSns(15); }, 45, 15},
        {"QX_ExOpt zero-extended", [] { return QX_ExOpt(0x8001); }, 40, 0x8001},
        {"QX_SetIntrMsk", [] { return QX_SetIntrMsk(0x00FF); }, 33, 0x00FF},
        {"QX_SetIntrTm", [] { return QX_SetIntrTm(50); }, 38, 50},
        {"QX_MltiUpdt", [] { return QX_MltiUpdt(15); }, 32, 15},
        {"QX_RstSts", [] { return QX_RstSts(0xFFDF); }, 35, 0xFFDF},
        {"QX_StepDir", [] { return QX_StepDir(); }, 42, 0},
        {"QX_StepPulse", [] { return QX_StepPulse(); }, 42, 1},
        {"QX_EncOn", [] { return QX_EncOn(); }, 47, 0},
        {"QX_EncOff", [] { return QX_EncOff(); }, 47, 1},
    };
    for (const auto& c : cases) {
        // expectSent accepts exactly one command, so the previous row's must be gone.
        log().clear();
        EXPECT_EQ(c.call(), crOk) << c.what;
        expectSent(c.code, c.argument, c.what);
    }
}

TEST_F(AxisEncodingTest, CommandsWithoutArgumentSendZero) {
    // These functions share one signature, so plain function pointers do; the rows carry no name,
    // and the code labels a failure instead.
    const struct {
        TCardResult (*call)();
        std::uint16_t code;
    } cases[] = {
        {QX_ClrSts, 6},    {QX_CaptIndex, 7}, {QX_CaptHome, 8},  {QX_AxisOn, 9},
        {QX_AxisOff, 10},  {QX_CloseLp, 11},  {QX_OpenLp, 12},   {QX_LmtsOn, 13},
        {QX_LmtsOff, 14},  {QX_AuStpOn, 15},  {QX_AuStpOff, 16}, {QX_SmthStp, 17},
        {QX_AbptStp, 18},  {QX_Update, 22},   {QX_AuUpdtOn, 23}, {QX_AuUpdtOff, 24},
        {QX_DrvRst, 25},   {QX_BrkOff, 26},   {QX_PosBrk, 27},   {QX_NegBrk, 28},
        {QX_ExtBrk, 29},   {QX_MtnBrk, 30},   {QX_TmrIntr, 36},  {QX_EvntIntr, 37},
        {QX_CaptProb, 84},
    };
    for (const auto& c : cases) {
        log().clear();
        EXPECT_EQ(c.call(), crOk) << c.code;
        // Even without an argument the command carries two argument words, both zero.
        expectSent(c.code, 0, "no-argument command");
    }
}

// Covers limits, values just past them, and numbers that have no fixed-point form. A velocity of
// 16384 would still fit 32 bits (16384 x 65536 = 2^30), so the limit is narrower than the argument
// itself; 65536 would wrap to 0 in 32 bits. NaN needs its own rows because it compares false with
// both ends of a range. QX_SetSmplTm takes 48 and 1976 themselves, as the setter table shows, and
// refuses 47.9 and 1976.5.
TEST_F(AxisEncodingTest, ArgumentsOutOfRangeAreRefusedAndNothingIsSent) {
    // The result is part of each row because refusals differ: a bad axis or analogue input number
    // answers crRefused, the other rows crBadArgument, though neither reaches the card.
    const struct {
        const char* what;
        std::function<TCardResult()> call;
        TCardResult result;
    } cases[] = {
        {"QX_Axis(0)", [] { return QX_Axis(0); }, crRefused},
        {"QX_Axis(5)", [] { return QX_Axis(5); }, crRefused},
        {"QX_Axis(65535)", [] { return QX_Axis(0xFFFF); }, crRefused},
        {"QX_PrflG(0)", [] { return QX_PrflG(0); }, crBadArgument},
        {"QX_PrflG(7)", [] { return QX_PrflG(7); }, crBadArgument},
        {"QX_SetVel(16384)", [] { return QX_SetVel(16384.0); }, crBadArgument},
        {"QX_SetVel(65536)", [] { return QX_SetVel(65536.0); }, crBadArgument},
        {"QX_SetVel(-16384)", [] { return QX_SetVel(-16384.0); }, crBadArgument},
        {"QX_SetVel(NaN)", [] { return QX_SetVel(kNaN); }, crBadArgument},
        {"QX_SetVel(inf)", [] { return QX_SetVel(kInfinity); }, crBadArgument},
        {"QX_SetAcc(-inf)", [] { return QX_SetAcc(-kInfinity); }, crBadArgument},
        {"QX_SetAcc(1e300)", [] { return QX_SetAcc(1e300); }, crBadArgument},
        {"QX_SetRatio(NaN)", [] { return QX_SetRatio(kNaN); }, crBadArgument},
        {"QX_SetMAcc(NaN)", [] { return QX_SetMAcc(kNaN); }, crBadArgument},
        {"QX_SetMAcc(1e10)", [] { return QX_SetMAcc(1e10); }, crBadArgument},
        {"QX_SetJerk(-0.001)", [] { return QX_SetJerk(-0.001); }, crBadArgument},
        {"QX_SetJerk(0.25)", [] { return QX_SetJerk(0.25); }, crBadArgument},
        {"QX_SetJerk(0.5)", [] { return QX_SetJerk(0.5); }, crBadArgument},
        {"QX_SetJerk(NaN)", [] { return QX_SetJerk(kNaN); }, crBadArgument},
        {"QX_SetSmplTm(47.9)", [] { return QX_SetSmplTm(47.9); }, crBadArgument},
        {"QX_SetSmplTm(1976.5)", [] { return QX_SetSmplTm(1976.5); }, crBadArgument},
        {"QX_SetSmplTm(NaN)", [] { return QX_SetSmplTm(kNaN); }, crBadArgument},
        {"QX_Index(2)", [] { return QX_Index(2); }, crBadArgument},
        {"QX_SetTime(65536)", [] { return QX_SetTime(65536); }, crBadArgument},
        {"QX_SetSpyItem(0, 0x4000)", [] { return QX_SetSpyItem(0, 0x4000); }, crBadArgument},
        {"QX_EncPos(0)",
         [] {
             // A real out variable is passed, so that the index is the one thing wrong with the
             // call.
             std::int32_t v = 0;
             return QX_EncPos(0, &v);
         },
         crBadArgument},
        {"QX_EncPos(3)",
         [] {
             std::int32_t v = 0;
             return QX_EncPos(3, &v);
         },
         crBadArgument},
        {"QX_EncVel(3)",
         [] {
             double v = 0;
             return QX_EncVel(3, &v);
         },
         crBadArgument},
        {"QX_GetAdc(0)",
         [] {
             // Inputs are numbered from 1 to 8; 0 and 9 are the nearest numbers outside.
             std::uint16_t v = 0;
             return QX_GetAdc(0, &v);
         },
         crRefused},
        {"QX_GetAdc(9)",
         [] {
             std::uint16_t v = 0;
             return QX_GetAdc(9, &v);
         },
         crRefused},
    };
    for (const auto& c : cases) {
        log().clear();
        EXPECT_EQ(c.call(), c.result) << c.what;
        // Looks at all log entries rather than at commands alone: a refused call must leave no
        // trace.
        EXPECT_TRUE(log().entries().empty()) << c.what;
    }
}

TEST_F(AxisEncodingTest, CallsWithoutACardCommandAnswerAtOnce) {
    // The link works here, so crLinkError is this call's fixed answer and not the sign of a failed
    // request; the empty log below confirms that nothing was tried.
    EXPECT_EQ(QX_AxisI(), crLinkError);
    EXPECT_EQ(QX_RstIntr(12345), crOk);
    EXPECT_TRUE(log().entries().empty());
}

TEST_F(AxisEncodingTest, ARefusedOrFailedCommandPassesItsResultOn) {
    // The value 1.0 is within range, so this crRefused comes from the card's reply and not from
    // the check before sending.
    card().faults().refusedCodes.insert(qxprotocol::codes::kSetVel);
    EXPECT_EQ(QX_SetVel(1.0), crRefused);
    // The refusal of kSetVel is still in force, so the link failure is tried with a different
    // command.
    card().faults().failedRequests = 1;
    EXPECT_EQ(QX_SetKp(5), crLinkError);
}

// A getter run with a marked out value: its result and whether the value stayed.
struct GetterOutcome {
    TCardResult result;
    bool unchanged;
};

// Taking the getter as a template argument gives getters of different value types the same plain
// signature, so that they fit one table.
template <typename T, TCardResult (*Getter)(T*)> GetterOutcome runGetter() {
    // 77 is exact in all the value types used, doubles included, so the comparison below needs no
    // tolerance.
    const T mark = static_cast<T>(77);
    T value = mark;
    const TCardResult result = Getter(&value);
    return {result, value == mark};
}

template <typename T, TCardResult (*Getter)(int16_t, T*)> GetterOutcome runIndexedGetter() {
    const T mark = static_cast<T>(77);
    T value = mark;
    // Index 1 is valid for the encoders and the analogue inputs alike; an index out of range would
    // be refused before the request that is meant to fail.
    const TCardResult result = Getter(1, &value);
    return {result, value == mark};
}

TEST_F(AxisEncodingTest, AGetterWhoseRequestFailsLeavesItsOutValueAlone) {
    const struct {
        const char* what;
        GetterOutcome (*run)();
    } cases[] = {
        {"QX_GetPos", runGetter<int32_t, QX_GetPos>},
        {"QX_GetAtlPos", runGetter<int32_t, QX_GetAtlPos>},
        {"QX_GetCapt", runGetter<int32_t, QX_GetCapt>},
        {"QX_GetBrkCn", runGetter<int32_t, QX_GetBrkCn>},
        {"QX_GetVrsn", runGetter<uint32_t, QX_GetVrsn>},
        {"QX_GetVel", runGetter<double, QX_GetVel>},
        {"QX_GetAcc", runGetter<double, QX_GetAcc>},
        {"QX_GetRatio", runGetter<double, QX_GetRatio>},
        {"QX_GetMAcc", runGetter<double, QX_GetMAcc>},
        {"QX_GetAccLmt", runGetter<double, QX_GetAccLmt>},
        {"QX_GetAtlVel", runGetter<double, QX_GetAtlVel>},
        {"QX_GetJerk", runGetter<double, QX_GetJerk>},
        {"QX_GetSmplTm", runGetter<double, QX_GetSmplTm>},
        {"QX_GetKp", runGetter<uint16_t, QX_GetKp>},
        {"QX_GetKi", runGetter<uint16_t, QX_GetKi>},
        {"QX_GetKd", runGetter<uint16_t, QX_GetKd>},
        {"QX_GetKvff", runGetter<uint16_t, QX_GetKvff>},
        {"QX_GetKaff", runGetter<uint16_t, QX_GetKaff>},
        {"QX_GetILmt", runGetter<uint16_t, QX_GetILmt>},
        {"QX_GetPosErr", runGetter<uint16_t, QX_GetPosErr>},
        {"QX_GetAtlErr", runGetter<uint16_t, QX_GetAtlErr>},
        {"QX_GetIntgr", runGetter<uint16_t, QX_GetIntgr>},
        {"QX_GetMtrLmt", runGetter<uint16_t, QX_GetMtrLmt>},
        {"QX_GetMtrCmd", runGetter<uint16_t, QX_GetMtrCmd>},
        {"QX_GetMtrBias", runGetter<uint16_t, QX_GetMtrBias>},
        {"QX_GetSts", runGetter<uint16_t, QX_GetSts>},
        {"QX_GetMode", runGetter<uint16_t, QX_GetMode>},
        {"QX_GetCmdSts", runGetter<int16_t, QX_GetCmdSts>},
        {"QX_GetLmtSwt", runGetter<uint16_t, QX_GetLmtSwt>},
        {"QX_ExInpt", runGetter<uint16_t, QX_ExInpt>},
        {"QX_GetIntrMsk", runGetter<uint16_t, QX_GetIntrMsk>},
        {"QX_GetIntrTm", runGetter<uint16_t, QX_GetIntrTm>},
        {"QX_GetIntr", runGetter<uint16_t, QX_GetIntr>},
        {"QX_GetAxis", runGetter<uint16_t, QX_GetAxis>},
        {"QX_EncPos", runIndexedGetter<int32_t, QX_EncPos>},
        {"QX_EncVel", runIndexedGetter<double, QX_EncVel>},
        {"QX_GetAdc", runIndexedGetter<uint16_t, QX_GetAdc>},
    };
    for (const auto& c : cases) {
        // One failure is armed for each row and should be used up by the getter's single request.
        card().faults().failedRequests = 1;
        const GetterOutcome outcome = c.run();
        EXPECT_EQ(outcome.result, crLinkError) << c.what;
        EXPECT_TRUE(outcome.unchanged) << c.what;
        // Disarms a fault the getter may not have used, so that it cannot spill into the next
        // call.
        card().faults().failedRequests = 0;
        // The same call succeeds once the fault is gone, which shows that the error above came
        // from the link.
        EXPECT_EQ(c.run().result, crOk) << c.what;
    }
}

// The values are first set through the setters, so each getter is checked against what the card
// really holds after scaling and truncation, not against the number passed in.
TEST_F(AxisEncodingTest, GettersQueryTheirCodeAndDecodeTheReply) {
    ASSERT_EQ(QX_SetVel(-2.75), crOk);
    ASSERT_EQ(QX_SetJerk(0.1), crOk);
    ASSERT_EQ(QX_SetMAcc(1.5), crOk);
    ASSERT_EQ(QX_SetMtrBias(-5), crOk);
    ASSERT_EQ(QX_SetSmplTm(100.0), crOk);
    log().clear();

    double velocity = 0;
    EXPECT_EQ(QX_GetVel(&velocity), crOk);
    // -2.75 x 65536 = -180224 is a whole number, so the value survives the round trip exactly.
    EXPECT_EQ(velocity, -2.75);
    // back() is the latest command, the velocity query; it sends no argument and asks for two
    // reply words, as the value has 32 bits.
    const auto query = log().commands().back();
    EXPECT_EQ(query.code, 162);
    EXPECT_EQ(query.argWords, 0);
    EXPECT_EQ(query.replyWords, 2);

    double jerk = 0;
    EXPECT_EQ(QX_GetJerk(&jerk), crOk);
    // Setting 0.1 dropped the fraction of 429496729.6, so the value comes back slightly below 0.1.
    EXPECT_DOUBLE_EQ(jerk, 429496729.0 / 4294967296.0);
    double maxAcceleration = 0;
    EXPECT_EQ(QX_GetMAcc(&maxAcceleration), crOk);
    // Only the low half of 1.5 was sent, so the whole part is lost: 32768 / 65536 = 0.5.
    EXPECT_EQ(maxAcceleration, 0.5);
    std::uint16_t bias = 0;
    EXPECT_EQ(QX_GetMtrBias(&bias), crOk);
    EXPECT_EQ(bias, 65531); // the word as it stands, unsigned
    double sampleTime = 0;
    EXPECT_EQ(QX_GetSmplTm(&sampleTime), crOk);
    // The reply is decoded from the truncated low half, so 100 reads back as about 99.976.
    EXPECT_DOUBLE_EQ(sampleTime, 3276 * 0.03051757813);
    double limit = 0;
    EXPECT_EQ(QX_GetAccLmt(&limit), crOk);
    // Nothing in this test sets the limit; this is the value the simulated card starts with.
    EXPECT_EQ(limit, 16384.0);
}

TEST_F(AxisEncodingTest, IndexedGettersSendTheIndexLessOne) {
    // The simulated card counts inputs and encoders from 0, the calls from 1: input 7 here is
    // QX_GetAdc(8), and encoder 1 is encoder 2 below.
    card().firmware().io().setAnalogueInput(7, 0xABCD);
    card().firmware().io().setAuxiliaryEncoder(1, -4000, 65636.0 / 65536.0);
    log().clear();

    std::uint16_t adc = 0;
    EXPECT_EQ(QX_GetAdc(8, &adc), crOk);
    EXPECT_EQ(adc, 0xABCD);
    const auto adcQuery = log().commands().back();
    EXPECT_EQ(adcQuery.code, 182);
    EXPECT_EQ(adcQuery.argument, 7);
    // Indexed getters send a single argument word, unlike the setters' two.
    EXPECT_EQ(adcQuery.argWords, 1);
    EXPECT_EQ(adcQuery.replyWords, 1);

    std::int32_t position = 0;
    EXPECT_EQ(QX_EncPos(2, &position), crOk);
    EXPECT_EQ(position, -4000);
    EXPECT_EQ(log().commands().back().argument, 1);
    double velocity = 0;
    EXPECT_EQ(QX_EncVel(2, &velocity), crOk);
    // A divisor of 65536 would give about 1.0015 here, so the exact comparison pins the scale this
    // getter uses.
    EXPECT_EQ(velocity, 1.0); // a reply of 65636 reads as 1.0
}

TEST_F(AxisEncodingTest, GetAxisReadsTheFieldOfTheStatusWord) {
    ASSERT_EQ(QX_Axis(4), crOk);
    // Starts from a value that is no axis number, so an untouched variable would be noticed.
    std::uint16_t axis = 99;
    EXPECT_EQ(QX_GetAxis(&axis), crOk);
    // The field counts axes from 0, whereas QX_Axis counts from 1: axis 4 reads back as 3.
    EXPECT_EQ(axis, 3);
    EXPECT_EQ(log().commands().back().code, 54);
}

} // namespace
