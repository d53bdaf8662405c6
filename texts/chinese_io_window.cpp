// The Chinese edition's texts of the I/O window. Its control texts are looked up with the
// window's context, so they never meet another window's texts of the same English.
#include "chinese_texts.h"

namespace kelmor {

namespace {
#define IO "I/O window\x04"
constexpr TranslatedText kIoWindowTexts[] = {
    {"I/O control", "输入输出控制"},
    {IO "Input Status(Red---1，high；Gray---0，low)：",
     "输入状态(红色为1，高电平；灰色为0，低电平)："},
    {IO "Output Status (1--high，0--low)：", "输出状态(1为高电平，0为低电平)："},
    {IO "Bit：", "位："},
    {IO "Bit 0", "第0位"},
    {IO "Bit 1", "第1位"},
    {IO "Bit 2", "第2位"},
    {IO "Bit 3", "第3位"},
    {IO "Bit 4", "第4位"},
    {IO "Bit 5", "第5位"},
    {IO "Bit 6", "第6位"},
    {IO "Bit 7", "第7位"},
    {IO "Bit 8", "第8位"},
    {IO "Bit 9", "第9位"},
    {IO "Bit 10", "第10位"},
    {IO "Bit 11", "第11位"},
    {IO "Bit 12", "第12位"},
    {IO "Bit 13", "第13位"},
    {IO "Bit 14", "第14位"},
    {IO "Bit 15", "第15位"},
};
#undef IO
} // namespace

extern const TextTable kIoWindowChineseTexts;
const TextTable kIoWindowChineseTexts = {kIoWindowTexts,
                                         sizeof kIoWindowTexts / sizeof kIoWindowTexts[0]};

} // namespace kelmor
