// The Chinese edition's texts of the coordinate window. Its control texts are looked up with
// the window's context, so they never meet another window's texts of the same English.
#include "chinese_texts.h"

namespace kelmor {

namespace {
#define CRD "coordinate window\x04"
constexpr TranslatedText kCoordinateWindowTexts[] = {
    {"Coordination Control", "基于坐标系的控制"},
    // The list-state captions.
    {"Start Interp", "开始插补"},
    {"Immediate Interpolation", "立即插补状态"},
    {"Interp Cfm", "确认插补命令"},
    {"Buffered interpolation", "缓冲插补状态"},
    {"Start interp", "开始插补"},
    {"Immediate interpolation", "立即插补状态"},
    // The list-state button as the window builds it, before the list state captions it.
    {CRD "Start Interp", "开始插补"},
    // The axis map.
    {CRD "Crd Projection", "坐标映射"},
    {CRD "*Axis X＋", "*X轴＋"},
    {CRD "*Axis Y＋", "*Y轴＋"},
    {CRD "*AxisZ＋", "*Z轴＋"},
    {CRD "*Axis A＋", "*A轴＋"},
    {CRD "Axis 1", "轴1"},
    {CRD "Axis 2", "轴2"},
    {CRD "Axis 3", "轴3"},
    {CRD "Axis 4", "轴4"},
    // Automatic stop.
    {CRD "When Crd Error", "坐标系出错时"},
    {CRD "Auto Stop", "自动停止"},
    {CRD "Non-Auto Stop", "不自动停止"},
    // Interpolation modes and their parameters.
    {CRD "Interp Mode", "插补方式"},
    {CRD "Line XY", "XY直线"},
    {CRD "Line XYZ", "XYZ直线"},
    {CRD "Line XYZA", "XYZA直线"},
    {CRD "ARC XY(Center/Angle)", "XY圆弧(圆心/角度)"},
    {CRD "ARC YZ(Center/Angle)", "YZ圆弧(圆心/角度)"},
    {CRD "ARC ZX(Center/Angle)", "ZX圆弧(圆心/角度)"},
    {CRD "ARC XY(End/R)", "XY圆弧(终点/半径)"},
    {CRD "ARC YZ(End/R)", "YZ圆弧(终点/半径)"},
    {CRD "ARC ZX(End/R)", "ZX圆弧(终点/半径)"},
    {CRD "Interpolation Parameters", "插补参数"},
    {CRD "X End：", "X终点："},
    {CRD "Y End：", "Y终点："},
    {CRD "Z End：", "Z终点："},
    {CRD "a End：", "A终点："},
    {CRD "X Center：", "X圆心："},
    {CRD "Y Center：", "Y圆心："},
    {CRD "Z Center：", "Z圆心："},
    {CRD "Angle：", "角度："},
    {CRD "Radius：", "半径："},
    {CRD "Direction：", "方向："},
    {CRD "Mixed Vel：", "合成速度："},
    {CRD "Mixed Acc：", "合成加速度："},
    // The segment list and the stops.
    {CRD "XY Start Point", "XY起点"},
    {CRD "XYZ Start Point", "XYZ起点"},
    {CRD "XYZA Start Point", "XYZA起点"},
    {CRD "Move To Start", "移到起点"},
    {CRD "Start Cmd List", "开始指令表"},
    {CRD "End Cmd List", "结束指令表"},
    {CRD "Start Motion", "启动运动"},
    {CRD "Add Cmd List", "追加指令表"},
    {CRD "Abrupt Stop", "急停"},
    {CRD "Smooth Stop", "平滑停止"},
};
#undef CRD
} // namespace

extern const TextTable kCoordinateWindowChineseTexts;
const TextTable kCoordinateWindowChineseTexts = {
    kCoordinateWindowTexts, sizeof kCoordinateWindowTexts / sizeof kCoordinateWindowTexts[0]};

} // namespace kelmor
