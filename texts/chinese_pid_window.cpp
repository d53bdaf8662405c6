// The Chinese edition's messages of the PID tuning assistant, its test motions, plot and
// warning window (their window texts are Chinese in both editions and are not listed here).
#include "chinese_texts.h"

namespace kelmor {
namespace {
constexpr TranslatedText kTexts[] = {
    {"Axis on failed", "电机开启失败"},
    {"Error in writing PID parameters", "写入PID参数错误"},
    {"Motion parameter contains 0 value, please input correct value",
     "测试运动的参数中有0值，请重新输入"},
    {"Need to select signal first", "请首先选择要监视的信号"},
    {"According to the current motion parameters, S will exceed the limit",
     "根据当前运动参数，行程超限"},
    {"With the cycle time you set, the Vel of this axis will exceed the Vel Lmt of this axis, "
     "change the Acc/CycleTime",
     "在你所设置的周期里，轴运行速度将超过该轴速度极限，必须重新设置加速度或周期"},
    {"After unit converiton, Jerk can not be more than 0.5pulse/servo cycle/servo cycle",
     "经单位换算后，加加速度不可以超过0.5pulse/servo cycle/servo cycle"},
    {"After unit converiton, MAcc can not be more than 0.5pulse/servo cycle",
     "经单位换算后，加速度不可以超过0.5pulse/servo cycle"},
    {"Not all DMA buffer are saved to file", "DMA缓存没有完全写入文件"},
    {"All DMA buffer are saved to file", "DMA缓存完全写入文件"},
    {"no data catched, no data saved", "没有采集到数据，没有保存数据"},
    {"data dumped to file and saved", "数据已经写入文件并保存"},
    {"Oldest samples dropped", "最早的采样数据已丢弃"},
};
} // namespace

extern const TextTable kPidWindowChineseTexts;
const TextTable kPidWindowChineseTexts{kTexts, sizeof kTexts / sizeof kTexts[0]};

} // namespace kelmor
