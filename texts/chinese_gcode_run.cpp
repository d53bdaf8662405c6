// The Chinese edition's texts of the table window's G-code commands. They are looked up with
// their own context, so they never meet another window's texts of the same English.
#include "chinese_texts.h"

namespace kelmor {

namespace {
#define RUN "G-code run\x04"
constexpr TranslatedText kGCodeRunTexts[] = {
    {RUN "G code file running finished", "G代码文件执行完毕"},
    {RUN "Limit switch triggered while running G code file", "G代码文件执行时行程开关触发"},
    {RUN "To run the G code file, the current document must be saved",
     "必须首先保存当前文档，才可以执行"},
    {RUN "Current Segment Finished", "当前段运行完成"},
    {RUN "QX command executing error!", "QX指令执行错误！"},
    {RUN "The card stopped the G code run: %1 axis (card axis %2), %3",
     "控制卡停止了G代码运行：%1轴（%2号轴），%3"},
    {RUN "The card stopped the G code run: coordinated motion error",
     "控制卡停止了G代码运行：坐标系运动出错"},
    {RUN "The single block was not sent: %1 axis (card axis %2), %3",
     "单段未执行：%1轴（%2号轴），%3"},
    {RUN "The single block was not sent: coordinated motion error", "单段未执行：坐标系运动出错"},
    {RUN "servo alarm", "伺服报警"},
    {RUN "motion error", "运动出错"},
    {RUN "positive limit switch triggered", "正限位触发"},
    {RUN "negative limit switch triggered", "负限位触发"},
    {RUN "%1 could not be written in the program directory", "无法在程序目录中写入%1"},
    // The pause that the card refused three times, and the segment list it would not reopen.
    {RUN "Command Error!", "命令错误！"},
    {RUN "Error", "错误"},
    {RUN "QX_AddList returns", "QX_AddList返回"},
    {RUN "Engrave", "雕刻"},
};
#undef RUN
} // namespace

extern const TextTable kGCodeRunChineseTexts;
const TextTable kGCodeRunChineseTexts = {kGCodeRunTexts,
                                         sizeof kGCodeRunTexts / sizeof kGCodeRunTexts[0]};

} // namespace kelmor
