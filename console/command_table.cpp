#include "command_table.h"

#include "card_call_binding.h"

#include <algorithm>

namespace kelmor {
namespace {

constexpr std::uint32_t kSensePauseMs = 20;  // lets the card take a new sense setting
constexpr std::uint32_t kResetPauseMs = 500; // lets the card settle after a reset

// A row bound to its card function; a table whose kinds disagree with the function's own
// parameters does not compile.
template <auto Function>
constexpr CommandEntry cardRow(std::string_view name, std::string_view kinds,
                               std::uint32_t pauseAfterMs = 0) {
    constexpr auto own = binding::kindsOf<Function>();
    if (std::string_view(own.data()) != kinds) {
        throw "argument kinds differ from the card function's parameters";
    }
    return {name, kinds, pauseAfterMs, CommandAction::CallCard, &binding::callCard<Function>};
}

// A row whose card function the library does not offer yet: it parses and converts, and then
// refuses like an unknown command, so nothing reaches the card.
constexpr CommandEntry pendingRow(std::string_view name, std::string_view kinds,
                                  std::uint32_t pauseAfterMs = 0) {
    return {name, kinds, pauseAfterMs, CommandAction::CallCard, nullptr};
}

constexpr CommandEntry kCommandTable[] = {
    pendingRow("QX_AbptStp", ""),
    pendingRow("QX_AddList", ""),
    pendingRow("QX_ArcXY", "rrr"),
    pendingRow("QX_ArcXYP", "rrri"),
    pendingRow("QX_ArcYZ", "rrr"),
    pendingRow("QX_ArcYZP", "rrri"),
    pendingRow("QX_ArcZX", "rrr"),
    pendingRow("QX_ArcZXP", "rrri"),
    pendingRow("QX_AuUpdtOff", ""),
    pendingRow("QX_AuUpdtOn", ""),
    pendingRow("QX_Axis", "i"),
    pendingRow("QX_AxisI", ""),
    pendingRow("QX_AxisOff", ""),
    pendingRow("QX_AxisOn", ""),
    pendingRow("QX_BrkOff", ""),
    pendingRow("QX_CaptHome", ""),
    cardRow<QX_Close>("QX_Close", ""),
    pendingRow("QX_ClrSts", ""),
    pendingRow("QX_CrdAuStpOff", ""),
    pendingRow("QX_CrdAuStpOn", ""),
    pendingRow("QX_DrvRst", ""),
    pendingRow("QX_EndList", ""),
    pendingRow("QX_EStpMtn", ""),
    pendingRow("QX_EvntIntr", ""),
    pendingRow("QX_ExInpt", "t"),
    pendingRow("QX_ExOpt", "i"),
    pendingRow("QX_ExtBrk", ""),
    pendingRow("QX_GetAcc", ""),
    pendingRow("QX_GetAccLmt", ""),
    pendingRow("QX_GetAtlPos", ""),
    pendingRow("QX_GetBrkCn", ""),
    pendingRow("QX_GetBrkPnt", ""),
    pendingRow("QX_GetCapt", ""),
    pendingRow("QX_GetCmdSts", ""),
    pendingRow("QX_GetCrdSts", ""),
    pendingRow("QX_GetIntr", ""),
    pendingRow("QX_GetIntrMsk", ""),
    pendingRow("QX_GetIntrTm", ""),
    pendingRow("QX_GetJerk", ""),
    pendingRow("QX_GetLmtSwt", ""),
    pendingRow("QX_GetMAcc", ""),
    pendingRow("QX_GetMode", ""),
    pendingRow("QX_GetMtnNm", ""),
    pendingRow("QX_GetPos", ""),
    pendingRow("QX_GetPrfPnt", ""),
    pendingRow("QX_GetRatio", ""),
    pendingRow("QX_GetSmplTm", ""),
    pendingRow("QX_GetSts", ""),
    pendingRow("QX_GetVel", ""),
    cardRow<QX_HardRst>("QX_HardRst", ""),
    pendingRow("QX_LmtSns", "i", kSensePauseMs),
    pendingRow("QX_LmtsOff", ""),
    pendingRow("QX_LmtsOn", ""),
    pendingRow("QX_LnXY", "rr"),
    pendingRow("QX_LnXYZ", "rrr"),
    pendingRow("QX_LnXYZA", "rrrr"),
    pendingRow("QX_MapAxis", "irrrrr"),
    pendingRow("QX_MltiUpdt", "i"),
    pendingRow("QX_MtnBrk", ""),
    pendingRow("QX_MvXY", "rrrr"),
    pendingRow("QX_MvXYZ", "rrrrr"),
    pendingRow("QX_MvXYZA", "rrrrrr"),
    pendingRow("QX_NegBrk", ""),
    pendingRow("QX_PosBrk", ""),
    pendingRow("QX_PrflG", "i"),
    pendingRow("QX_PrflS", ""),
    pendingRow("QX_PrflT", ""),
    pendingRow("QX_PrflV", ""),
    cardRow<QX_Reset>("QX_Reset", "", kResetPauseMs),
    pendingRow("QX_RstIntr", "i"),
    pendingRow("QX_RstSts", "i"),
    pendingRow("QX_SetAcc", "r"),
    pendingRow("QX_SetAccLmt", "r"),
    pendingRow("QX_SetAtlPos", "i"),
    pendingRow("QX_SetBrkCn", "i"),
    pendingRow("QX_SetIntrMsk", "i"),
    pendingRow("QX_SetIntrTm", "i"),
    pendingRow("QX_SetJerk", "r"),
    pendingRow("QX_SetMAcc", "r"),
    pendingRow("QX_SetPos", "i"),
    pendingRow("QX_SetRatio", "r"),
    pendingRow("QX_SetSmplTm", "r"),
    pendingRow("QX_SetSynAcc", "r"),
    pendingRow("QX_SetSynVel", "r"),
    pendingRow("QX_SetVel", "r"),
    pendingRow("QX_SmthStp", ""),
    pendingRow("QX_StpMtn", ""),
    pendingRow("QX_StrtList", ""),
    pendingRow("QX_StrtMtn", ""),
    pendingRow("QX_SynchPos", ""),
    pendingRow("QX_TmrIntr", ""),
    pendingRow("QX_Update", ""),
    pendingRow("QX_ZeroPos", ""),
    pendingRow("QX_StepDir", ""),
    pendingRow("QX_StepPulse", ""),
    pendingRow("QX_CtrlMode", "i"),
    pendingRow("QX_AuStpOff", ""),
    pendingRow("QX_AuStpOn", ""),
    pendingRow("QX_CaptIndex", ""),
    pendingRow("QX_CloseLp", ""),
    pendingRow("QX_EncSns", "i", kSensePauseMs),
    pendingRow("QX_GetAtlErr", ""),
    pendingRow("QX_GetILmt", ""),
    pendingRow("QX_GetIntgr", ""),
    pendingRow("QX_GetKaff", ""),
    pendingRow("QX_GetKd", ""),
    pendingRow("QX_GetKi", ""),
    pendingRow("QX_GetKp", ""),
    pendingRow("QX_GetKvff", ""),
    pendingRow("QX_GetMtrBias", ""),
    pendingRow("QX_GetMtrCmd", ""),
    pendingRow("QX_GetMtrLmt", ""),
    pendingRow("QX_GetPosErr", ""),
    pendingRow("QX_OpenLp", ""),
    pendingRow("QX_SetILmt", "i"),
    pendingRow("QX_SetKaff", "i"),
    pendingRow("QX_SetKd", "i"),
    pendingRow("QX_SetKi", "i"),
    pendingRow("QX_SetKp", "i"),
    pendingRow("QX_SetKvff", "i"),
    pendingRow("QX_SetMtrBias", "i"),
    pendingRow("QX_SetMtrCmd", "i"),
    pendingRow("QX_SetMtrLmt", "i"),
    pendingRow("QX_SetPosErr", "i"),
    {"QX_Delay", "i", 0, CommandAction::Delay, nullptr},
};

} // namespace

std::span<const CommandEntry> CommandTable() {
    return kCommandTable;
}

const CommandEntry* findCommand(std::string_view name) {
    const auto found = std::find_if(std::begin(kCommandTable), std::end(kCommandTable),
                                    [name](const CommandEntry& row) { return row.name == name; });
    return found != std::end(kCommandTable) ? found : nullptr;
}

} // namespace kelmor
