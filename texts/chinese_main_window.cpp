// The Chinese edition's texts of the main window, its documents, start-up and the status
// frame. Menus, toolbar hints and the main window's caption stay English in both editions.
#include "chinese_texts.h"

namespace kelmor {

namespace {
// Each row pairs a key with the text shown for it. editionText compares keys byte by byte, so
// spaces, letter case and the choice of full-width or ASCII colon all count: "Axis 1：" matches its
// row, "Axis 1:" matches none here. A context makes a separate key, so T("Loop Closed") gives 闭环控制
// while TIn("pulse card", "Loop Closed") gives 控制允许. Keep the markers %1, %2 and %d in the Chinese
// text, because the caller fills them in after the lookup. If a key also stands in another table,
// the row indexed first wins.
constexpr TranslatedText kMainWindowTexts[] = {
    // Start-up.
    {"QX Device open failed(PCI)", "QX设备打开失败(PCI)"},
    {"Currently there is(are) axis(axes) in servo alarm, clear it(them), or axis(axes) will not "
     "run",
     "当前有轴伺服报警，必须消除，轴才可以运动"},
    {"Currently there is(are) axis limit(s) triggered, clear it(them) or axis(axes) will not run",
     "当前有轴限位开关触发，必须消除，轴才可以运动"},
    {"Intr counter:", "中断计数器:"},
    {"Intr status:", "中断状态:"},
    // Documents and tool windows.
    {"File ", "文件"},
    {" is changed, save or not?", "已经更改，是否保存？"},
    {"Cannot open file %1: %2", "无法打开文件%1：%2"},
    {"Cannot save file %1: %2", "无法保存文件%1：%2"},
    {"File %1 is not a text file, it was not opened", "文件%1不是文本文件，未打开"},
    {"The XY Table Control Window must be closed first", "必须先关闭XY平台控制窗口"},
    // The status bar's caret panels and the file dialogs of the documents.
    {"Line: %d", "行: %d"},
    {"Column: %d", "列: %d"},
    {"Save As", "另存为"},
    {"file dialog"
     "\x04"
     "Open",
     "打开"},
    {" NUM ", " 数字 "},
    // Unnamed documents' captions.
    {"NONAME  ", "未命名  "},
    {"QX Command Files *.cmd", "QX指令文件 *.cmd"},
    {"G Code Files *.nc", "G代码文件 *.nc"},
    {"Ini Files *.ini", "INI文件 *.ini"},
    {"Text Files *.txt", "文本文件 *.txt"},
    {"All Files *.*", "所有文件 *.*"},
    {"The current card type is not QX820-RA, PID tuning is only applicable on QX820-RA card",
     "当前卡型不是QX820-RA,只有QX820-RA控制卡才可以进行PID调节"},
    // Status frame.
    {"Axis Status", "轴系状态"},
    {"Crd Status", "坐标系状态"},
    {"Motion Done", "运动完成"},
    {"Servo Alarm", "伺服报警"},
    {"Brk Pnt Reached", "断点到"},
    {"Pos Captured", "位置捕获到"},
    {"Motion Error", "运动错误"},
    {"Pos Lmt Trig", "正限位动作"},
    {"Neg Lmt Trig", "负限位动作"},
    {"Host Cmd Err", "主机命令出错"},
    {"Loop Closed", "闭环控制"},
    // The loop row after a card-type layout.
    {"servo card"
     "\x04"
     "Loop closed",
     "闭环控制"},
    {"pulse card"
     "\x04"
     "Loop Closed",
     "控制允许"},
    {"Axis On", "轴开启"},
    {"Axis In Motion", "轴在运动"},
    {"Lmt Enabled", "限位开关有效"},
    {"Home Capture", "Home捕捉"},
    {"Index Capture", "Index捕捉"},
    {"T Curve", "T形曲线模式"},
    {"S Curve", "S形曲线模式"},
    {"Vel Contouring", "速度跟踪模式"},
    {"G Mode", "电子齿轮模式"},
    {"Crd Mode", "坐标运动模式"},
    {" 1", "1轴"},
    {" 2", "2轴"},
    {" 3", "3轴"},
    {" 4", "4轴"},
    {"Axis Position", "轴当前位置"},
    {"Axis 1：", "1轴："},
    {"Axis 2:", "2轴："},
    {"Axis 3：", "3轴："},
    {"Axis 4：", "4轴："},
    {"All Motion done or no cmd", "所有运动完成/无插补指令"},
    {"Interp input finish", "缓冲区插补指令编程结束"},
    {"Sample time too small", "伺服周期过小"},
    {"Crd command error", "面向坐标系的指令错误"},
    {"Single segment finished", "单段轨迹运动完成"},
    {"Max acc exceeded", "加速度超限报警"},
    {"Auto stop enabled", "异常时自动停允许"},
    {"Immediately Interp mode", "立即插补状态"},
    {"No crd projections CMD", "当前无映射坐标系命令"},
    {"Axis error", "相关电机轴异常错误"},
    {"Crd Motion error", "坐标系运动异常错误"},
    {"Crd Position", "坐标系当前位置"},
    {"Axis X：", "X轴："},
    {"Axis Y：", "Y轴："},
    {"Axis Z：", "Z轴："},
    {"Axis A：", "A轴："},
};
} // namespace

// A const object at namespace scope is private to its unit unless it was declared extern before.
// This declaration gives the table a name that chinese_tables.cpp can link to; without it the link
// would fail.
extern const TextTable kMainWindowChineseTexts;
// The count comes from the array's size, so a new row needs no other change. The table holds a
// pointer to the rows, which live as long as the program, as the index keeps views of their keys.
const TextTable kMainWindowChineseTexts = {kMainWindowTexts,
                                           sizeof kMainWindowTexts / sizeof kMainWindowTexts[0]};

} // namespace kelmor
