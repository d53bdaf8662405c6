// The XY-table parameter editor in the Chinese edition: the same Chinese window texts as the
// English edition, messages in Chinese.
#include "ini_form_fixture.h"

#include "platform/card_protocol.h"

namespace kelmor::test {
namespace {

TEST_F(IniFormTest, TheWindowTextsStayAsInTheEnglishEditionAndTheMessagesAreChinese) {
    startWith("[Initial]\nCard Type=5\n");
    ASSERT_EQ(dialogs.boxes.size(), 0U); // cleared after the load; look at the load again
    LoadXYTableConfig(records());
    EXPECT_EQ(dialogs.boxTexts(),
              QStringList{"XYTable.ini中卡型设置值非法，当前卡型已经设置为默认值QX820-RA卡"});
    showEditor();
    EXPECT_EQ(editor()->windowTitle(), QString("生成INI文件"));
    EXPECT_EQ(control<QGroupBox>("GB_1")->title(), QString("伺服滤波器参数"));
    EXPECT_EQ(control<QPushButton>("Bt_WriteIni")->text(), QString("将以上所有参数写入INI文件"));
    EXPECT_EQ(control<QPushButton>("Bt_Cancel")->text(), QString("Cancel"));

    typeAndLeave(control("Ed_Kp1"), "40000");
    EXPECT_EQ(dialogs.boxTexts(), QStringList{"请输入0到32767之间的数字"});
    dialogs.boxes.clear();
    typeInto(control("Ed_Kp1"), "40");
    click("Bt_WriteIni");
    EXPECT_EQ(dialogs.boxTexts(), QStringList{"参数已经写入XYTable.ini"});
    dialogs.boxes.clear();
    card().faults().refusedCodes = {qxprotocol::codes::kLmtSns};
    click("Bt_SetPara");
    EXPECT_EQ(dialogs.boxTexts(), QStringList{"QX指令执行错误！"});
}

} // namespace
} // namespace kelmor::test
