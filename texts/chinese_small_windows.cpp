// The Chinese edition's texts of the options window and the input dialog.
#include "chinese_texts.h"

namespace kelmor {

namespace {
// The context separator stands in a string literal of its own because a hex escape takes in the
// hex digits that follow it. Written as one literal, "\x04About" would read A and b as part of the
// escape, and TIn("window caption", "About") would find no row. Trailing and doubled spaces belong
// to the keys, as in "G Code " and "Open XY Table  Dialog", so a change here must be made where
// the text is looked up too.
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
    {"wait for define", "等待定义"},
    // About window.
    {"window caption"
     "\x04"
     "About",
     "关于"},
    {"Kelmor R3.1-PCI for RB/RC and RA", "Kelmor R3.1-PCI 适用于RB/RC及RA控制卡"},
    {"－－－－－since 2001.9", "－－－－－始于2001.9"},
    {"Web site:", "网址:"},
    {"Contact:", "联系方式:"},
    {"want to enjoy a girls show or a landscape show?", "想欣赏人物图片还是风景图片？"},
    // Picture windows.
    {"Let's enjoy the girls!", "一起欣赏人物图片！"},
    {"Which one do u like the best?", "你最喜欢哪一张？"},
    {"Thank you for watching!", "谢谢观看！"},
    {"Let's enjoy the landscape", "一起欣赏风景"},
    {"Which one do you like the best?", "你最喜欢哪一处？"},
    {"Drawn for Kelmor by its developers", "由Kelmor开发者绘制"},
    {"Thank you for watching", "谢谢观看"},
    {"Mountain Lake", "山间湖泊"},
    {"River Valley", "河谷"},
    {"Desert Dunes", "沙漠沙丘"},
    {"Coastline", "海岸线"},
    {"Forest Hills", "森林山丘"},
    // Splash window.
    {"Now loading...", "正在加载..."},
};
} // namespace

// Gives the const table external linkage, which the list in chinese_tables.cpp needs in order to
// name it.
extern const TextTable kSmallWindowsChineseTexts;
// The row count follows from the array, so it stays right when rows are added.
const TextTable kSmallWindowsChineseTexts = {kSmallWindowTexts, sizeof kSmallWindowTexts /
                                                                    sizeof kSmallWindowTexts[0]};

} // namespace kelmor
