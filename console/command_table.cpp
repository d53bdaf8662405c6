/*
 * Holds the fixed list that decides which names a command line may call and how. Each row is built
 * at compile time, mostly by cardRow, which checks the written argument kinds against the
 * parameters of the bound function. At run time ExecCmdLine finds a row by name, compares the
 * argument count with the number of kind letters, converts each argument by its letter and calls
 * through the row's pointer. The table is constant, so lookups share no changing state.
 */
#include "command_table.h"

#include "card_call_binding.h"

#include <algorithm>

namespace kelmor {
namespace {

// Both waits end up in pauseAfterMs. The short one serves the QX_LmtSns and QX_EncSns rows, the
// long one QX_Reset.
constexpr std::uint32_t kSensePauseMs = 20;  // lets the card take a new sense setting
constexpr std::uint32_t kResetPauseMs = 500; // lets the card settle after a reset

// The kinds of the arguments that reach the function: a text argument is never passed.
constexpr std::string_view withoutTextArguments(std::string_view kinds) {
    // Only a text letter at the very end is dropped, so "t" becomes "" and "rrr" stays as it is.
    // Because it is the last one, the positions of the other arguments in CommandValues do not
    // shift. A text letter further forward would stay in and take part in the comparison in
    // cardRow.
    return kinds.ends_with(kTextArgument) ? kinds.substr(0, kinds.size() - 1) : kinds;
}

// A row bound to its card function; a table whose kinds disagree with the function's own
// parameters does not compile.
template <auto Function>
constexpr CommandEntry cardRow(std::string_view name, std::string_view kinds,
                               std::uint32_t pauseAfterMs = 0) {
    // The letters are worked out from the function's own signature while compiling. Reading them
    // through data() in the next step stops at the first NUL, so the array has to be terminated.
    constexpr auto own = binding::kindsOf<Function>();
    // The table is constexpr, so reaching the throw is a compile error and never a run-time
    // exception. Writing "rr" for a function whose own kinds are "rrr" therefore stops the build.
    // The name is not compared with the function: both spellings in a row have to be kept alike by
    // hand.
    if (std::string_view(own.data()) != withoutTextArguments(kinds)) {
        throw "argument kinds differ from the card function's parameters";
    }
    // The kinds are stored whole, text letter included, because the executor counts them.
    // QX_ExInpt must therefore be written with one argument although that argument is not passed
    // on. Each function gets its own instance of callCard, so a plain function pointer is enough
    // and no state goes with it.
    return {name, kinds, pauseAfterMs, CommandAction::CallCard, &binding::callCard<Function>};
}

// The axis map travels as an array of the five reals written after the axis.
TCardResult callMapAxis(const CommandValues& values) {
    // This binding is written by hand and its row does not go through cardRow, so no compile-time
    // check covers it. The letters "irrrrr" must match the reads here: index 0 as an integer, 1 to
    // 5 as reals. Reading the wrong member of a value would give its default of 0.
    double map[] = {values[1].real, values[2].real, values[3].real, values[4].real, values[5].real};
    return QX_MapAxis(static_cast<std::int16_t>(values[0].integer), map);
}

// A new row needs a name not used above it, since the first match wins, and at most
// kMaxCommandArguments kind letters, since the values are held in an array of that size. Functions
// with plain integer and real parameters go through cardRow; one that takes an array needs its own
// binding, as QX_MapAxis has. QX_Delay has no binding, so its action must be tested before call is
// used.
constexpr CommandEntry kCommandTable[] = {
    cardRow<QX_AbptStp>("QX_AbptStp", ""),
    cardRow<QX_AddList>("QX_AddList", ""),
    cardRow<QX_ArcXY>("QX_ArcXY", "rrr"),
    cardRow<QX_ArcXYP>("QX_ArcXYP", "rrri"),
    cardRow<QX_ArcYZ>("QX_ArcYZ", "rrr"),
    cardRow<QX_ArcYZP>("QX_ArcYZP", "rrri"),
    cardRow<QX_ArcZX>("QX_ArcZX", "rrr"),
    cardRow<QX_ArcZXP>("QX_ArcZXP", "rrri"),
    cardRow<QX_AuUpdtOff>("QX_AuUpdtOff", ""),
    cardRow<QX_AuUpdtOn>("QX_AuUpdtOn", ""),
    cardRow<QX_Axis>("QX_Axis", "i"),
    cardRow<QX_AxisI>("QX_AxisI", ""),
    cardRow<QX_AxisOff>("QX_AxisOff", ""),
    cardRow<QX_AxisOn>("QX_AxisOn", ""),
    cardRow<QX_BrkOff>("QX_BrkOff", ""),
    cardRow<QX_CaptHome>("QX_CaptHome", ""),
    cardRow<QX_Close>("QX_Close", ""),
    cardRow<QX_ClrSts>("QX_ClrSts", ""),
    cardRow<QX_CrdAuStpOff>("QX_CrdAuStpOff", ""),
    cardRow<QX_CrdAuStpOn>("QX_CrdAuStpOn", ""),
    cardRow<QX_DrvRst>("QX_DrvRst", ""),
    cardRow<QX_EndList>("QX_EndList", ""),
    cardRow<QX_EStpMtn>("QX_EStpMtn", ""),
    cardRow<QX_EvntIntr>("QX_EvntIntr", ""),
    cardRow<QX_ExInpt>("QX_ExInpt", "t"),
    cardRow<QX_ExOpt>("QX_ExOpt", "i"),
    cardRow<QX_ExtBrk>("QX_ExtBrk", ""),
    cardRow<QX_GetAcc>("QX_GetAcc", ""),
    cardRow<QX_GetAccLmt>("QX_GetAccLmt", ""),
    cardRow<QX_GetAtlPos>("QX_GetAtlPos", ""),
    cardRow<QX_GetBrkCn>("QX_GetBrkCn", ""),
    cardRow<QX_GetBrkPnt>("QX_GetBrkPnt", ""),
    cardRow<QX_GetCapt>("QX_GetCapt", ""),
    cardRow<QX_GetCmdSts>("QX_GetCmdSts", ""),
    cardRow<QX_GetCrdSts>("QX_GetCrdSts", ""),
    cardRow<QX_GetIntr>("QX_GetIntr", ""),
    cardRow<QX_GetIntrMsk>("QX_GetIntrMsk", ""),
    cardRow<QX_GetIntrTm>("QX_GetIntrTm", ""),
    cardRow<QX_GetJerk>("QX_GetJerk", ""),
    cardRow<QX_GetLmtSwt>("QX_GetLmtSwt", ""),
    cardRow<QX_GetMAcc>("QX_GetMAcc", ""),
    cardRow<QX_GetMode>("QX_GetMode", ""),
    cardRow<QX_GetMtnNm>("QX_GetMtnNm", ""),
    cardRow<QX_GetPos>("QX_GetPos", ""),
    cardRow<QX_GetPrfPnt>("QX_GetPrfPnt", ""),
    cardRow<QX_GetRatio>("QX_GetRatio", ""),
    cardRow<QX_GetSmplTm>("QX_GetSmplTm", ""),
    cardRow<QX_GetSts>("QX_GetSts", ""),
    cardRow<QX_GetVel>("QX_GetVel", ""),
    cardRow<QX_HardRst>("QX_HardRst", ""),
    cardRow<QX_LmtSns>("QX_LmtSns", "i", kSensePauseMs),
    cardRow<QX_LmtsOff>("QX_LmtsOff", ""),
    cardRow<QX_LmtsOn>("QX_LmtsOn", ""),
    cardRow<QX_LnXY>("QX_LnXY", "rr"),
    cardRow<QX_LnXYZ>("QX_LnXYZ", "rrr"),
    cardRow<QX_LnXYZA>("QX_LnXYZA", "rrrr"),
    {"QX_MapAxis", "irrrrr", 0, CommandAction::CallCard, &callMapAxis},
    cardRow<QX_MltiUpdt>("QX_MltiUpdt", "i"),
    cardRow<QX_MtnBrk>("QX_MtnBrk", ""),
    cardRow<QX_MvXY>("QX_MvXY", "rrrr"),
    cardRow<QX_MvXYZ>("QX_MvXYZ", "rrrrr"),
    cardRow<QX_MvXYZA>("QX_MvXYZA", "rrrrrr"),
    cardRow<QX_NegBrk>("QX_NegBrk", ""),
    cardRow<QX_PosBrk>("QX_PosBrk", ""),
    cardRow<QX_PrflG>("QX_PrflG", "i"),
    cardRow<QX_PrflS>("QX_PrflS", ""),
    cardRow<QX_PrflT>("QX_PrflT", ""),
    cardRow<QX_PrflV>("QX_PrflV", ""),
    cardRow<QX_Reset>("QX_Reset", "", kResetPauseMs),
    cardRow<QX_RstIntr>("QX_RstIntr", "i"),
    cardRow<QX_RstSts>("QX_RstSts", "i"),
    cardRow<QX_SetAcc>("QX_SetAcc", "r"),
    cardRow<QX_SetAccLmt>("QX_SetAccLmt", "r"),
    cardRow<QX_SetAtlPos>("QX_SetAtlPos", "i"),
    cardRow<QX_SetBrkCn>("QX_SetBrkCn", "i"),
    cardRow<QX_SetIntrMsk>("QX_SetIntrMsk", "i"),
    cardRow<QX_SetIntrTm>("QX_SetIntrTm", "i"),
    cardRow<QX_SetJerk>("QX_SetJerk", "r"),
    cardRow<QX_SetMAcc>("QX_SetMAcc", "r"),
    cardRow<QX_SetPos>("QX_SetPos", "i"),
    cardRow<QX_SetRatio>("QX_SetRatio", "r"),
    cardRow<QX_SetSmplTm>("QX_SetSmplTm", "r"),
    cardRow<QX_SetSynAcc>("QX_SetSynAcc", "r"),
    cardRow<QX_SetSynVel>("QX_SetSynVel", "r"),
    cardRow<QX_SetVel>("QX_SetVel", "r"),
    cardRow<QX_SmthStp>("QX_SmthStp", ""),
    cardRow<QX_StpMtn>("QX_StpMtn", ""),
    cardRow<QX_StrtList>("QX_StrtList", ""),
    cardRow<QX_StrtMtn>("QX_StrtMtn", ""),
    cardRow<QX_SynchPos>("QX_SynchPos", ""),
    cardRow<QX_TmrIntr>("QX_TmrIntr", ""),
    cardRow<QX_Update>("QX_Update", ""),
    cardRow<QX_ZeroPos>("QX_ZeroPos", ""),
    cardRow<QX_StepDir>("QX_StepDir", ""),
    cardRow<QX_StepPulse>("QX_StepPulse", ""),
    cardRow<QX_CtrlMode>("QX_CtrlMode", "i"),
    cardRow<QX_AuStpOff>("QX_AuStpOff", ""),
    cardRow<QX_AuStpOn>("QX_AuStpOn", ""),
    cardRow<QX_CaptIndex>("QX_CaptIndex", ""),
    cardRow<QX_CloseLp>("QX_CloseLp", ""),
    cardRow<QX_EncSns>("QX_EncSns", "i", kSensePauseMs),
    cardRow<QX_GetAtlErr>("QX_GetAtlErr", ""),
    cardRow<QX_GetILmt>("QX_GetILmt", ""),
    cardRow<QX_GetIntgr>("QX_GetIntgr", ""),
    cardRow<QX_GetKaff>("QX_GetKaff", ""),
    cardRow<QX_GetKd>("QX_GetKd", ""),
    cardRow<QX_GetKi>("QX_GetKi", ""),
    cardRow<QX_GetKp>("QX_GetKp", ""),
    cardRow<QX_GetKvff>("QX_GetKvff", ""),
    cardRow<QX_GetMtrBias>("QX_GetMtrBias", ""),
    cardRow<QX_GetMtrCmd>("QX_GetMtrCmd", ""),
    cardRow<QX_GetMtrLmt>("QX_GetMtrLmt", ""),
    cardRow<QX_GetPosErr>("QX_GetPosErr", ""),
    cardRow<QX_OpenLp>("QX_OpenLp", ""),
    cardRow<QX_SetILmt>("QX_SetILmt", "i"),
    cardRow<QX_SetKaff>("QX_SetKaff", "i"),
    cardRow<QX_SetKd>("QX_SetKd", "i"),
    cardRow<QX_SetKi>("QX_SetKi", "i"),
    cardRow<QX_SetKp>("QX_SetKp", "i"),
    cardRow<QX_SetKvff>("QX_SetKvff", "i"),
    cardRow<QX_SetMtrBias>("QX_SetMtrBias", "i"),
    cardRow<QX_SetMtrCmd>("QX_SetMtrCmd", "i"),
    cardRow<QX_SetMtrLmt>("QX_SetMtrLmt", "i"),
    cardRow<QX_SetPosErr>("QX_SetPosErr", "i"),
    // The base window records a card switch under this name; a recorded document replays it.
    cardRow<QX_SwitchtoCardNo>("QX_SwitchtoCardNo", "i"),
    // The axis window records the pulse width of the fourth card type under this name.
    cardRow<QX_SetTime>("QX_SetTime", "i"),
    {"QX_Delay", "i", 0, CommandAction::Delay, nullptr},
};

} // namespace

// The span views the constant table itself, so it stays valid for the whole run and its length
// follows the rows.
std::span<const CommandEntry> CommandTable() {
    return kCommandTable;
}

// Searches from the top and compares whole names, so "qx_axis" finds nothing. The empty name from
// a line such as "()" matches no row either and gives nullptr, which ExecCmdLine reports as no
// such command. The returned row belongs to the table and must not be freed.
const CommandEntry* findCommand(std::string_view name) {
    const auto found = std::find_if(std::begin(kCommandTable), std::end(kCommandTable),
                                    [name](const CommandEntry& row) { return row.name == name; });
    // For a built-in array the iterator is already a pointer to the row, so it can be returned
    // directly.
    return found != std::end(kCommandTable) ? found : nullptr;
}

} // namespace kelmor
