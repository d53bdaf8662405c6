// The Chinese edition's texts of the axis window.
#include "chinese_texts.h"

namespace kelmor {

namespace {
// Each row pairs the English caption with its Chinese text. The English side keeps the caption's
// own spacing and punctuation: " Pos Syn" begins with a space, "Encode  Pos" has two inside, "Kp："
// ends in a full-width colon and "Control Mode:" in a plain one. The keys carry no window context,
// unlike "Axis 1" in the coordinate window's table. "Servo On/Off" and "Axis On/Off" also stand in
// the base window's table, so a change to their Chinese belongs in both places.
constexpr TranslatedText kAxisWindowTexts[] = {
    {"Axis Control", "基于轴的控制"},
    {"Axis 1", "轴1"},
    {"Axis 2", "轴2"},
    {"Axis 3", "轴3"},
    {"Axis 4", "轴4"},
    // Gains and limits.
    {"Servo Filter Para", "伺服滤波参数"},
    {"Kp：", "比例增益Kp："},
    {"Ki：", "积分增益Ki："},
    {"Kd：", "微分增益Kd："},
    {"Kvff：", "速度前馈Kvff："},
    {"Kaff：", "加速度前馈Kaff："},
    {"Intergration Limit：", "积分极限："},
    {"Motion Limit：", "输出极限："},
    {"Motion Bias：", "输出偏置："},
    {"Pos Error Limit：", "位置误差极限："},
    {"Pulse Width：", "脉冲宽度："},
    {"Actual Position：", "实际位置："},
    {"Acc Limit：", "加速度极限："},
    {"Brk Position：", "断点位置："},
    {"Intr Mask：", "中断屏蔽字："},
    // On/off flags; the card-type layouts caption the first one.
    {"   Servo On/Off", "伺服打开/伺服关闭"},
    {"Servo On/Off", "伺服打开/伺服关闭"},
    {"Axis On/Off", "轴打开/轴关闭"},
    {"Loop Closed/Open", "闭环/开环"},
    {"Auto Stop On/Off", "异常自动停止开/关"},
    {"Auto Update On/Off", "自动更新开/关"},
    {"Limits On/Off", "限位开关有效/无效"},
    {"Home Capt", "Home捕获"},
    {"Index Capt", "Index捕获"},
    // Break-point modes.
    {"Brk Pnt Mode", "断点模式"},
    {"Brk Pnt Mode Disabled", "断点模式禁止"},
    {"Pos Brk Pnt Mode", "正向断点模式"},
    {"Neg Brk Pnt Mode", "负向断点模式"},
    {"Home Brk Mode", "Home断点模式"},
    {"Motion Done Brk Mode", "运动完成断点模式"},
    // Control mode of the servo card.
    {"Control Mode:", "控制模式:"},
    {"0 Servo Motor", "0 伺服电机"},
    {"1 Step Motor", "1 步进电机"},
    // Profile pages.
    {"T-Curve", "T形曲线"},
    {"S-Curve", "S形曲线"},
    {"Vel contouring", "速度跟踪"},
    {"G-Mode", "电子齿轮"},
    {"Position：", "目标位置："},
    {"Velocity：", "速度："},
    {"Acceleration：", "加速度："},
    {"Max Acc：", "最大加速度："},
    {"Jerk：", "加加速度："},
    {"Master Axis：", "主动轴："},
    {"Ratio：", "传动比："},
    // Command buttons.
    {"Update", "参数更新"},
    {"Smooth Stop", "平滑停止"},
    {"Abrupt Stop", "紧急停止"},
    {" Pos Syn", "位置同步"},
    {"Clear Status", "清除状态"},
    {"Zero Position", "位置清零"},
    {"Interrupt Axis", "中断轴"},
    {"Driver Reset", "驱动器复位"},
    {"Get Capture", "读捕获位置"},
    {"Cmd Status", "命令状态"},
    {"Servo Output", "伺服输出"},
    {"Analog Input", "模拟输入"},
    {"Encode  Pos", "编码器位置"},
    {"Encode Vel", "编码器速度"},
    {"Prob Capture", "探针捕获"},
};
} // namespace

// A const object at namespace scope is local to its source file by default; declaring it extern
// first gives the definition external linkage, so other files can refer to it.
extern const TextTable kAxisWindowChineseTexts;
// The row count is worked out from the array's size, so a row added above is counted without
// further change.
const TextTable kAxisWindowChineseTexts = {kAxisWindowTexts,
                                           sizeof kAxisWindowTexts / sizeof kAxisWindowTexts[0]};

} // namespace kelmor
