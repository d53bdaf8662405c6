/*
 * Maps a motion type index to the fields it reads and to the card call it makes. The same index
 * selects a row in motionTypes, an answer in readsAngle and a case in sendBlockMotion, so a row
 * added or moved in one must be matched in the others.
 */
#include "gcode_single_block.h"

namespace kelmor {

namespace {

using F = BlockField;

const std::array<MotionType, kMotionTypeCount>& motionTypes() {
    static const std::array<MotionType, kMotionTypeCount> types = {{
        {"XY平面直线插补", {F::Xe, F::Ye}},
        {"YZ平面直线插补", {F::Ze, F::Ye}},
        {"ZX平面直线插补", {F::Ze, F::Xe}},
        {"XYZ三维直线插补", {F::Ze, F::Xe, F::Ye}},
        {"XY平面圆弧(圆心和角度)", {F::Xc, F::Yc, F::Angle}},
        {"XY平面圆弧(终点、半径和方向)", {F::Ye, F::Xe, F::R, F::ArcDir}},
        {"YZ平面圆弧(圆心和角度)", {F::Zc, F::Yc, F::Angle}},
        {"YZ平面圆弧(终点、半径和方向)", {F::Ye, F::Ze, F::R, F::ArcDir}},
        {"ZX平面圆弧(圆心和角度)", {F::Xc, F::Zc, F::Angle}},
        {"ZX平面圆弧(终点、半径和方向)", {F::Ze, F::Xe, F::R, F::ArcDir}},
    }};
    return types;
}

constexpr double kSecondsPerMinute = 60.0;
constexpr double kMicrosecondsPerSecond = 1000000.0;

} // namespace

// The pointer refers to a static table, so it stays valid after the call and must not be freed.
const MotionType* motionType(int index) {
    if (index < 0 || index >= kMotionTypeCount) {
        return nullptr;
    }
    return &motionTypes()[static_cast<std::size_t>(index)];
}

std::int16_t arcDirection(int item) {
    return item == 1 ? 1 : -1;
}

bool readsAngle(int index) {
    return index == 4 || index == 6 || index == 8;
}

// The pointer leads into the caller's own values, so writing through it changes them.
double* blockValue(BlockValues& values, BlockField field) {
    switch (field) {
    case F::Xe: return &values.xe;
    case F::Ye: return &values.ye;
    case F::Ze: return &values.ze;
    case F::Xc: return &values.xc;
    case F::Yc: return &values.yc;
    case F::Zc: return &values.zc;
    case F::Angle: return &values.angle;
    case F::R: return &values.r;
    case F::ArcDir: break;
    }
    return nullptr;
}

// A planar line takes its third axis from the commanded point so that this axis stays put: type 0
// with xe 10, ye 5 and point Z 2 calls QX_LnXYZ(10, 5, 2).
TCardResult sendBlockMotion(int index, const BlockValues& v, const double point[4]) {
    switch (index) {
    case 0: return QX_LnXYZ(v.xe, v.ye, point[2]);
    case 1: return QX_LnXYZ(point[0], v.ye, v.ze);
    case 2: return QX_LnXYZ(v.xe, point[1], v.ze);
    case 3: return QX_LnXYZ(v.xe, v.ye, v.ze);
    case 4: return QX_ArcXY(v.xc, v.yc, v.angle);
    case 5: return QX_ArcXYP(v.xe, v.ye, v.r, v.direction);
    case 6: return QX_ArcYZ(v.yc, v.zc, v.angle);
    case 7: return QX_ArcYZP(v.ye, v.ze, v.r, v.direction);
    case 8: return QX_ArcZX(v.zc, v.xc, v.angle);
    case 9: return QX_ArcZXP(v.ze, v.xe, v.r, v.direction);
    // No call is made for an unknown index, so crOk here does not mean a motion was sent.
    default: return crOk;
    }
}

// At 6000 mm/min and a 200 microsecond cycle: 100 mm/s, so 0.02 mm per cycle.
double pathVelocityPerCycle(double speedMmPerMinute, double servoCycleMicroseconds) {
    return speedMmPerMinute / kSecondsPerMinute * servoCycleMicroseconds / kMicrosecondsPerSecond;
}

} // namespace kelmor
