// The error texts and GetErrorInfo.
#include "error_texts.h"

#include "palvane.h"
#include "run_state.h"

#include <array>

namespace palvane {

namespace {

// Indexed by TNCErrorCode.
constexpr std::array<const char*, 17> kErrorTexts = {
    "无错",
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
};

constexpr const char* kUnknownErrorText = "未知错误！";

} // namespace

const char* errorText(std::uint8_t code) {
    return code < kErrorTexts.size() ? kErrorTexts[code] : kUnknownErrorText;
}

} // namespace palvane

using namespace palvane;

extern "C" {

PALVANE_API void GetErrorInfo(TErrorInfo* Info) {
    if (Info == nullptr) {
        return;
    }
    const NCRunState& state = runState();
    Info->Msg = errorText(state.ErrorCode);
    Info->Line = state.ErrorLine;
}

} // extern "C"
