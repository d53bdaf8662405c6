// The Chinese edition's texts of the base-parameter window and of the captions its card-type
// layouts give the axis window.
#include "chinese_texts.h"

namespace kelmor {

namespace {
constexpr TranslatedText kBaseWindowTexts[] = {
    {"Base Parameters Setting", "基本参数设置等"},
    {"Parameters Setting", "参数设置"},
    {"Limit Sense ：", "限位开关极性："},
    {"Encode Sense：", "编码器方向："},
    {"Interrupt Time：", "中断时间："},
    {"Sample Time(us)：", "伺服周期(us)："},
    {"Event/Time Interrupt", "事件/定时中断"},
    {"Controller Card", "控制卡"},
    {"Card No. select：", "卡号选择："},
    {"Card type select：", "卡型选择："},
    {"Card No: %1", "卡号: %1"},
    {"Address and IRQ", "地址和中断号"},
    {"Base address：", "基地址："},
    {"IRQ：", "中断号："},
    {"Open QX", "打开QX设备"},
    {"Close QX", "关闭QX设备"},
    {"Hardware Reset", "硬件复位"},
    {"Reset", "复位"},
    // Messages.
    {"QX device open failed", "QX设备切换失败，请确认驱动程序和设备都已正确安装"},
    {"QX device open failed!", "QX设备打开失败，请确认驱动程序和设备都已正确安装！"},
    {"QX device close failed!", "QX设备关闭失败，请确认驱动程序和设备都已正确安装！"},
    {"QX device is now closed, to do other operations QX device must be opened again!",
     "QX设备已经关闭，必须先打开QX设备才可以正确执行其他操作！"},
    // The axis window's on/off box after a layout.
    {"Servo On/Off", "伺服打开/伺服关闭"},
    {"Axis On/Off", "轴打开/轴关闭"},
};
} // namespace

extern const TextTable kBaseWindowChineseTexts{kBaseWindowTexts, sizeof kBaseWindowTexts /
                                                                     sizeof kBaseWindowTexts[0]};

} // namespace kelmor
