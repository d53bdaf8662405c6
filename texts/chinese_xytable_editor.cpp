// The Chinese edition's messages of the XY-table parameter editor and of the loading of
// "XYTable.ini". The editor's window texts are Chinese in both editions and are not here.
#include "chinese_texts.h"

namespace kelmor {

namespace {
constexpr TranslatedText kXYTableEditorTexts[] = {
    {"The cardtype setting in XYTable.ini is invalid, now the cardtype is set to default value "
     "QX820-RA",
     "XYTable.ini中卡型设置值非法，当前卡型已经设置为默认值QX820-RA卡"},
    {"Parameters have been saved in to XYTable.ini", "参数已经写入XYTable.ini"},
    {"Parameters are sent OK, the XYTable control dialog needs reopen",
     "所有参数成功发送，需要重新打开XY平台控制窗口"},
    {"Cannot write the XY-table settings to %s", "无法将XY平台参数写入%s"},
    {"QX command executing error!", "QX指令执行错误！"},
    {"QX device open failed!", "QX设备打开失败，请确认驱动程序和设备都已正确安装！"},
};
} // namespace

extern const TextTable kXYTableEditorChineseTexts{
    kXYTableEditorTexts, sizeof kXYTableEditorTexts / sizeof kXYTableEditorTexts[0]};

} // namespace kelmor
