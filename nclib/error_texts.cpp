// The error texts and GetErrorInfo.
#include "error_texts.h"

#include "card_ranges.h"
#include "card_stop_reason.h"
#include "export_door.h"
#include "palvane.h"
#include "run_state.h"
#include "xytable_scales.h"

#include "platform/number_format.h"

#include <array>
#include <set>
#include <string>
#include <vector>

namespace palvane {

namespace {

// Indexed by TNCErrorCode.
constexpr std::array<const char*, 25> kErrorTexts = {
    PALVANE_NO_ERROR_TEXT,
    "缺少段号！",
    "缺少NC程序结束指令M02或M30！",
    "N代码（段号）不在程序段的最前列！",
    "调用子程序错！",
    "代码没有准确的数据位数！",
    "G、M..指令后缺少代码数据！",
    "指令数据错：有G指令无坐标或有坐标无指令！",
    "数据越界：超出最大范围！",
    "圆弧加工指令中圆弧数据不合法！",
    "建刀偏出错：只有在刀偏无效时才能建刀偏！",
    "撤刀偏出错：只有在刀偏进行时才可撤刀偏！",
    "建/进行/撤刀偏时无G00~G03！",
    "刀偏程序返回值错！",
    "运动控制卡调用失败！",
    "运动控制卡拒绝了运动指令！",
    "G71/G72轮廓段号未找到！",
    "运动控制卡自行停止了运动！",
    "运动控制卡仍在执行上一个程序的运动：请停止运动或等待运动结束后再试！",
    "NC程序文件无法读取！",
    "内存不足！",
    "NC程序库内部错误！",
    "NC程序库正由另一个线程使用：所有调用须来自同一个线程！",
    "XYTable.ini设置错误：缺少或不可用的值！",
    "XYTable.ini无法保存！",
};

// Given for codes past the end of kErrorTexts, from 25 up.
constexpr const char* kUnknownErrorText = "未知错误！";

// Indexed by table axis, 0 to 2, in the order of kAxisX, kAxisY and kAxisZ.
constexpr std::array<const char*, 3> kTableAxisNames = {"X", "Y", "Z"};
// Indexed by CardStopReason, so the order must follow that enumeration; stopReasonText and the
// index in cardStopText both rely on it.
constexpr std::array<const char*, 4> kStopReasonTexts = {"伺服报警", "运动出错", "正限位触发",
                                                         "负限位触发"};
constexpr std::size_t kStopReasonCount = kStopReasonTexts.size();

// The start of error 17's text for each StoppedMotion.
constexpr std::array<const char*, 2> kStoppedMotionTexts = {"运动控制卡停止了运动：",
                                                            "运动控制卡停止了上一个程序的运动："};
// StoppedMotion indexes this array as well as kStoppedMotionTexts, so both keep the same order.
// These texts name no axis and serve when no table axis gives a reason.
constexpr std::array<const char*, 2> kCoordinatedStopTexts = {
    "运动控制卡停止了运动：插补运动出错！", "运动控制卡停止了上一个程序的运动：插补运动出错！"};

// Every motion, axis and reason spelt out once: the texts stay in place for as long as the
// library is loaded, as every text GetErrorInfo hands out.
const std::vector<std::string>& cardStopTexts() {
    // Built at the first call: 2 motions x 3 axes x 4 card axes x 4 reasons = 96 texts. The vector
    // is const afterwards, so pointers into its strings stay valid.
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> built;
        // The nesting fixes the layout: the reason varies fastest, then the card axis, the table
        // axis and the motion. cardStopText computes its index from this order, so the two must
        // change together.
        for (const char* motion : kStoppedMotionTexts) {
            for (const char* axis : kTableAxisNames) {
                for (int cardAxis = 1; cardAxis <= 4; ++cardAxis) {
                    for (const char* reason : kStopReasonTexts) {
                        built.push_back(std::string(motion) + axis + "轴（" +
                                        std::to_string(cardAxis) + "号轴）" + reason + "！");
                    }
                }
            }
        }
        return built;
    }();
    return texts;
}

// Indexed by FileFault without a range check, so each enumerator needs its text at the matching
// place.
constexpr std::array<const char*, 5> kFileFaultTexts = {
    "NC程序文件无法读取：文件不存在！",   "NC程序文件无法读取：没有读取权限！",
    "NC程序文件无法读取：这是一个目录！", "NC程序文件无法读取：不是普通文件！",
    "NC程序文件无法读取：读取出错！",
};

// What a value needs, after "的" and the key (kPresent has its own form).
std::string settingNeedText(SettingNeed need, double smallest) {
    const auto number = [](double value) { return qxplatform::formatGeneralReal(value); };
    switch (need) {
    // This case and kReciprocalScales leave the switch and yield an empty string; settingFaultText
    // words both itself and does not call here for them.
    case SettingNeed::kPresent: break;
    case SettingNeed::kPositiveNumber: return "必须是大于0的数！";
    case SettingNeed::kNonZeroNumber: return "必须是不为0的数！";
    case SettingNeed::kCardAxis: return "必须是1至4的整数！";
    case SettingNeed::kServoCycle:
        // The limits come from the constants in card_ranges.h, so the message follows when they
        // change.
        return "必须是" + std::to_string(kShortestServoCycle) + "至" +
               std::to_string(kLongestServoCycle) + "的整数！";
    case SettingNeed::kAtLeast: return "必须是不小于" + number(smallest) + "的数！";
    case SettingNeed::kDistinctCardAxes: return "必须是不同的轴号！";
    case SettingNeed::kPulsesPerUnit:
        return "必须是绝对值在" + number(kFewestPulsesPerUnit) + "至" + number(kMostPulsesPerUnit) +
               "之间的数！";
    case SettingNeed::kEquivalent:
        // The limits are the reciprocals of the pulse limits: 1 / 10000000 = 0.0000001 and 1 / 0.1
        // = 10 user units per pulse.
        return "必须是绝对值在" + number(kSmallestEquivalent) + "至" + number(kLargestEquivalent) +
               "之间的数！";
    case SettingNeed::kOtherAxisPulsesPerUnit:
        // Names an upper limit only, unlike kPulsesPerUnit, which also has a smallest magnitude.
        return "必须是绝对值不大于" + number(kMostPulsesPerUnit) + "的数！";
    case SettingNeed::kReciprocalScales: break;
    }
    return "";
}

// Indexed by SaveFault without a range check, so the order must follow that enumeration.
constexpr std::array<const char*, 6> kSaveFaultTexts = {
    "XYTable.ini无法保存：磁盘空间不足！",
    "XYTable.ini无法保存：文件超出大小限制！",
    "XYTable.ini无法保存：没有写入权限！",
    "XYTable.ini无法保存：文件系统只读！",
    "XYTable.ini无法保存：XYTable.ini或其临时文件XYTable.ini.tmp的位置被目录占用！",
    "XYTable.ini无法保存：写入出错！",
};

} // namespace

// Code 24 is the last with a text of its own; 25 and above get the unknown-error text instead of
// reading past the array.
const char* errorText(std::uint8_t code) {
    return code < kErrorTexts.size() ? kErrorTexts[code] : kUnknownErrorText;
}

const char* cardStopText(int tableAxis, int cardAxis, CardStopReason reason, StoppedMotion motion) {
    // The index below is only valid for table axes 0 to 2 and card axes 1 to 4; anything else gets
    // the text that names no axis.
    if (tableAxis < 0 || tableAxis >= static_cast<int>(kTableAxisNames.size()) || cardAxis < 1 ||
        cardAxis > 4) {
        return coordinatedStopText(motion);
    }
    // Mirrors the loops in cardStopTexts. For motion 1, table axis 2 (Z), card axis 3 and reason
    // 1: ((1 * 3 + 2) * 4 + 2) * 4 + 1 = 89, within the 96 texts.
    const auto index = ((static_cast<std::size_t>(motion) * kTableAxisNames.size() +
                         static_cast<std::size_t>(tableAxis)) *
                            4 +
                        static_cast<std::size_t>(cardAxis - 1)) *
                           kStopReasonCount +
                       static_cast<std::size_t>(reason);
    return cardStopTexts()[index].c_str();
}

const char* coordinatedStopText(StoppedMotion motion) {
    return kCoordinatedStopTexts[static_cast<std::size_t>(motion)];
}

const char* stopReasonText(CardStopReason reason) {
    return kStopReasonTexts[static_cast<std::size_t>(reason)];
}

const char* fileFaultText(FileFault fault) {
    return kFileFaultTexts[static_cast<std::size_t>(fault)];
}

// Joins the section's opening, the key and the need into one sentence. The smallest value matters
// only for kAtLeast; the other needs ignore it.
const char* settingFaultText(std::string_view section, std::string_view key, SettingNeed need,
                             double smallest) {
    std::string text = xytable_ini::settingFaultStart(section);
    if (need == SettingNeed::kPresent) {
        text += "缺少" + std::string(key) + "！";
    } else if (need == SettingNeed::kReciprocalScales) {
        // Replaces the opening built above instead of adding to it, since scalesDisagreeText
        // receives the section itself.
        text = xytable_ini::scalesDisagreeText(section, key);
    } else {
        text += "的" + std::string(key) + settingNeedText(need, smallest);
    }
    // Each text is kept once, for as long as the library is loaded, as every text
    // GetErrorInfo hands out; the sections and keys that are checked are few (and the smallest
    // values named, one per servo cycle).
    static std::set<std::string> texts;
    // Inserting into a std::set does not move its other elements, so pointers given out earlier
    // stay valid. For a text already present, insert returns the existing element, and a repeated
    // fault adds nothing.
    return texts.insert(std::move(text)).first->c_str();
}

const char* saveFaultText(SaveFault fault) {
    return kSaveFaultTexts[static_cast<std::size_t>(fault)];
}

} // namespace palvane

using namespace palvane;

extern "C" {

// Reports the error held in the run state without clearing it. A null Info returns before the door
// is tried.
PALVANE_API void GetErrorInfo(TErrorInfo* Info) {
    if (Info == nullptr) {
        return;
    }
    // A call of this thread turned away at the door, or this one: the refusal, at no line.
    const ExportDoor door(ExportDoor::Visit::kReadsError);
    // The door is tested first, and the shared run state is read only once this call has entered
    // and the last call was not turned away.
    if (!door.entered() || lastCallTurnedAway()) {
        Info->Msg = errorText(kOtherThreadInside);
        Info->Line = 0;
        return;
    }
    const NCRunState& state = runState();
    // A specific text, such as one naming the axis that stopped, takes precedence over the general
    // text for the code.
    Info->Msg = state.ErrorText != nullptr ? state.ErrorText : errorText(state.ErrorCode);
    Info->Line = state.ErrorLine;
}

} // extern "C"
