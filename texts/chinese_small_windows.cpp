// The Chinese edition's texts of the options window and the input dialog.
#include "chinese_texts.h"

namespace kelmor {

namespace {
constexpr TranslatedText kSmallWindowTexts[] = {
    // Options window.
    {"window caption"
     "\x04"
     "Option",
     "选项"},
    {"Interpeter Select", "解释器选择"},
    {"QX Command", "QX 指令解释器"},
    {"G Code ", "G Code 解释器"},
    {"When Start", "启动时"},
    {"No Control Dialog Open", "不打开控制窗口"},
    {"Open Axis Control Dialog", "打开基于轴的控制窗口"},
    {"Open Crd Control Dialog", "打开基于坐标系的控制窗口"},
    {"Open I/O Control Dialog", "打开输入输出控制窗口"},
    {"Open XY Table  Dialog", "打开XY平台控制窗口"},
    {"Create A New File", "启动时新建文件"},
    // Input dialog.
    {"Please Input：", "请输入："},
    {"Input for Intr clear", "清除中断字输入"},
    {"Input for intr counter reset", "设置中断计器输入"},
    {"Input for servo out", "伺服输出值输入"},
    {"Input for encoder select", "辅助编码器选择"},
    {"Input for analog channel select", "模拟输入通道选择"},
};
} // namespace

extern const TextTable kSmallWindowsChineseTexts;
const TextTable kSmallWindowsChineseTexts = {kSmallWindowTexts, sizeof kSmallWindowTexts /
                                                                    sizeof kSmallWindowTexts[0]};

} // namespace kelmor
