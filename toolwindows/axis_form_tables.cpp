/*
 * Builds, at compile time, the constant tables that tie a control's object name to its card
 * function, to the record member or mode it stands for, and to the text naming that function.
 * Field rows also carry the lowest and highest value to accept. Helper templates turn a function
 * given as a template argument into a row, and the accessors at the end hand the finished tables
 * out as read-only views. Nothing here calls the card or keeps changing state. The function names
 * are typed by hand next to the functions, so the compiler does not notice when the two differ;
 * change them together.
 */
#include "axis_form_tables.h"

#include "card_call_binding.h"

namespace kelmor {
namespace {

using R = TAxisParamRec;

// The gains are 16-bit words on the card; 32768 passes and travels as 0x8000, which the card
// reads as its largest gain.
constexpr std::int32_t kGainMax = 32768;
// Largest signed 16-bit value. Ed_MtrBias uses it with both signs, so its range is -32767 to 32767
// and leaves out -32768.
constexpr std::int32_t kWordMax = 32767;
// Largest signed 32-bit value. Negating it gives -2147483647, which still fits, so position ranges
// are symmetric and leave out -2147483648.
constexpr std::int32_t kPositionMax = 2147483647;
// All 16 bits set, so every combination of mask bits is in range.
constexpr std::int32_t kMaskMax = 65535;
// One more than the card library takes: the library's own refusal reports it.
constexpr std::int32_t kPulseWidthMax = 65536;
constexpr double kRealMax = 16384.0;
constexpr double kSCurveMax = 0.5;

// Several rows share a card function but not a record member: QX_SetVel serves VelT, VelS and
// VelV, so each profile's field has its own stored value. The bounds belong to the row too: of
// those three, only Ed_VelV goes below zero.
constexpr FieldRow kFields[] = {
    integerField<QX_SetKp, &R::Kp>("Ed_Kp", 0, kGainMax, "QX_SetKp"),
    integerField<QX_SetKi, &R::Ki>("Ed_Ki", 0, kGainMax, "QX_SetKi"),
    integerField<QX_SetKd, &R::Kd>("Ed_Kd", 0, kGainMax, "QX_SetKd"),
    integerField<QX_SetKvff, &R::Kvff>("Ed_Kvff", 0, kGainMax, "QX_SetKvff"),
    integerField<QX_SetKaff, &R::Kaff>("Ed_Kaff", 0, kGainMax, "QX_SetKaff"),
    integerField<QX_SetILmt, &R::ILmt>("Ed_Ilmt", 0, kWordMax, "QX_SetILmt"),
    integerField<QX_SetMtrLmt, &R::MtrLmt>("Ed_MtrLmt", 0, kWordMax, "QX_SetMtrLmt"),
    integerField<QX_SetMtrBias, &R::MtrBias>("Ed_MtrBias", -kWordMax, kWordMax, "QX_SetMtrBias"),
    integerField<QX_SetPosErr, &R::PosErr>("Ed_PosErr", 0, kWordMax, "QX_SetPosErr"),
    integerField<QX_SetAtlPos, &R::ActlPos>("Ed_SetActlPos", -kPositionMax, kPositionMax,
                                            "QX_SetAtlPos"),
    integerField<QX_SetBrkCn, &R::BrkCn>("Ed_SetBrkCn", -kPositionMax, kPositionMax, "QX_SetBrkCn"),
    integerField<QX_SetIntrMsk, &R::IntrMask>("Ed_IntrMask", 0, kMaskMax, "QX_SetIntrMsk"),
    integerField<QX_SetTime, &R::PulseTime>("Ed_PulseTime", 0, kPulseWidthMax, "QX_SetTime"),
    integerField<QX_SetPos, &R::TgtPosT>("Ed_TgtPosT", -kPositionMax, kPositionMax, "QX_SetPos"),
    integerField<QX_SetPos, &R::TgtPosS>("Ed_TgtPosS", -kPositionMax, kPositionMax, "QX_SetPos"),
    realField<QX_SetAccLmt, &R::AccLmt>("Ed_SetAccLmt", 0.0, kRealMax, "QX_SetAccLmt"),
    realField<QX_SetVel, &R::VelT>("Ed_VelT", 0.0, kRealMax, "QX_SetVel"),
    realField<QX_SetVel, &R::VelS>("Ed_VelS", 0.0, kRealMax, "QX_SetVel"),
    realField<QX_SetAcc, &R::AccT>("Ed_AccT", 0.0, kRealMax, "QX_SetAcc"),
    realField<QX_SetAcc, &R::AccV>("Ed_AccV", 0.0, kRealMax, "QX_SetAcc"),
    realField<QX_SetVel, &R::VelV>("Ed_VelV", -kRealMax, kRealMax, "QX_SetVel"),
    realField<QX_SetMAcc, &R::AccMaxS>("Ed_AccMaxS", 0.0, kSCurveMax, "QX_SetMAcc"),
    realField<QX_SetJerk, &R::JerkS>("Ed_JerkS", 0.0, kSCurveMax, "QX_SetJerk"),
    realField<QX_SetRatio, &R::Ratio>("Ed_Ratio", -kRealMax, kRealMax, "QX_SetRatio"),
};

// The function for the on state comes first, and the two names follow the same order. For
// Cb_LoopClosed, on means closed, so QX_CloseLp precedes QX_OpenLp.
constexpr SwitchRow kSwitches[] = {
    switchRow<QX_AxisOn, QX_AxisOff, &R::AxisOnFlag>("Cb_AxisOn", "QX_AxisOn", "QX_AxisOff"),
    switchRow<QX_CloseLp, QX_OpenLp, &R::LoopClosedFlag>("Cb_LoopClosed", "QX_CloseLp",
                                                         "QX_OpenLp"),
    switchRow<QX_AuStpOn, QX_AuStpOff, &R::AutoStopFlag>("Cb_AutoStopOn", "QX_AuStpOn",
                                                         "QX_AuStpOff"),
    switchRow<QX_AuUpdtOn, QX_AuUpdtOff, &R::AutoUpdateFlag>("Cb_AutoUpdtOn", "QX_AuUpdtOn",
                                                             "QX_AuUpdtOff"),
    switchRow<QX_LmtsOn, QX_LmtsOff, &R::LimitsOnFlag>("Cb_LimitOn", "QX_LmtsOn", "QX_LmtsOff"),
};

// Function supplies both the direct pointer and the callCard instantiation, so a row cannot pair
// two different functions.
template <auto Function>
constexpr BreakModeRow breakMode(const char* button, const char* caption, std::uint8_t mode,
                                 const char* name) {
    // The values follow the member order of BreakModeRow. Button, caption and name are all const
    // char*, so swapping them would still compile.
    return {button, caption, mode, Function, name, &binding::callCard<Function>};
}

constexpr BreakModeRow kBreakModes[] = {
    breakMode<QX_BrkOff>("Gb_BrkMode0", "Brk Pnt Mode Disabled", kBreakOff, "QX_BrkOff"),
    breakMode<QX_PosBrk>("Gb_BrkMode1", "Pos Brk Pnt Mode", kBreakPositive, "QX_PosBrk"),
    breakMode<QX_NegBrk>("Gb_BrkMode2", "Neg Brk Pnt Mode", kBreakNegative, "QX_NegBrk"),
    breakMode<QX_ExtBrk>("Gb_BrkMode3", "Home Brk Mode", kBreakExternal, "QX_ExtBrk"),
    breakMode<QX_MtnBrk>("Gb_BrkMode4", "Motion Done Brk Mode", kBreakMotionDone, "QX_MtnBrk"),
};

// Function must convert to a pointer taking no arguments and returning TCardResult; one that needs
// an argument does not compile here.
template <auto Function>
constexpr CommandButtonRow command(const char* button, const char* caption, const char* name) {
    return {button, caption, Function, name, &binding::callCard<Function>};
}

constexpr CommandButtonRow kCommandButtons[] = {
    command<QX_Update>("Bt_Update", "Update", "QX_Update"),
    command<QX_SmthStp>("Bt_SmStop", "Smooth Stop", "QX_SmthStp"),
    command<QX_AbptStp>("Bt_AbStop", "Abrupt Stop", "QX_AbptStp"),
    command<QX_SynchPos>("Bt_SynPos", " Pos Syn", "QX_SynchPos"),
    command<QX_ClrSts>("Bt_ClrStatus", "Clear Status", "QX_ClrSts"),
    command<QX_ZeroPos>("Bt_ZeroPos", "Zero Position", "QX_ZeroPos"),
    command<QX_AxisI>("Bt_SetIntrAxis", "Interrupt Axis", "QX_AxisI"),
    command<QX_DrvRst>("Bt_DrvReset", "Driver Reset", "QX_DrvRst"),
};

} // namespace

// The view points into an array with static storage, so it stays valid for the whole run, and its
// length comes from the array: a new row needs no count changed. The other three accessors work
// the same way.
std::span<const FieldRow> axisFormFields() {
    return kFields;
}
std::span<const SwitchRow> axisFormSwitches() {
    return kSwitches;
}
std::span<const BreakModeRow> axisFormBreakModes() {
    return kBreakModes;
}
std::span<const CommandButtonRow> axisFormCommandButtons() {
    return kCommandButtons;
}

} // namespace kelmor
