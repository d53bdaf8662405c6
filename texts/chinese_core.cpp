// The Chinese texts of the program's core: settings, number entry, call reports and the
// command-file run.
#include "chinese_texts.h"

namespace kelmor {

namespace {
// The texts with % signs are printf-style formats, so a translation has to keep the same
// placeholders in the same order: "%d=%s" takes a number and then a string in both languages.
// Literals on neighbouring lines join into one, as with "default value " and "QX820-RA", so the
// space at the break is part of the key.
constexpr TranslatedText kCoreTexts[] = {
    {"Please input correct number", "请输入正确数字"},
    {"Please input value between %d and %d", "请输入%d到%d之间的数字"},
    {"Please input value between %g and %g", "请输入%g到%g之间的数字"},
    {"Command executing error ", "命令执行错误 "},
    {"   Now running line%d", "   正在执行第%d行"},
    {"Data type error in line %d, program stopped: %s", "第%d行数据类型不符，命令终止:%s"},
    {"Line %d Command error. No such command", "第%d行没有该指令,指令错误"},
    {"Line %d Command executing error:%d=%s", "第%d行命令执行错误:%d=%s"},
    {"Line %d: %s", "第%d行:%s"},
    {"Program stopped", "已经停止执行"},
    {"Program running finished", "程序全部执行完毕"},
    {"The cardtype setting in QXCmd.ini is invalid, now the cardtype is set to default value "
     "QX820-RA",
     "QXCmd.ini中卡型设置值非法，当前卡型已经设置为默认值QX820-RA卡"},
    {"Cannot write the start-up options to %s", "无法将启动选项写入%s"},
    {"The settings folder %s cannot be written: Kelmor saves no settings there. Set KELMOR_HOME "
     "to a folder it can write, for example ~/.config/kelmor, and start Kelmor again.",
     "设置文件夹%s不可写：Kelmor无法在其中保存设置。请将KELMOR_HOME设为可写的文件夹（例如"
     "~/.config/kelmor），然后重新启动Kelmor。"},
};
} // namespace

// The extern declaration gives the const table external linkage, which it would otherwise lack.
extern const TextTable kCoreChineseTexts;
const TextTable kCoreChineseTexts = {kCoreTexts, sizeof kCoreTexts / sizeof kCoreTexts[0]};

} // namespace kelmor
