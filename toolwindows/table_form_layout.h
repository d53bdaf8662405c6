// The XY-table window's controls as its constructor builds them: the groups of the single block,
// the run buttons and run mode, and the manual controls, laid out in two columns
// (TTableForm::buildControls and the group builders are defined in table_form_layout.cpp). This
// header holds the single block's field table, which the building and the reading of a block
// share.
#pragma once

#include "field_binding.h"
#include "gcode_single_block.h"

#include <array>
#include <cstddef>

namespace kelmor {

// The single block's labels and fields by the value they hold, in BlockField order. The numbers
// are read when the go button is pressed (leaving a field does nothing); the angle is tested
// against its range as it is read.
struct BlockFieldControl {
    const char* label;
    const char* caption;
    FieldRow row; // the field's name and how it reads (the direction list reads no number)
};

constexpr FieldRow blockRow(const char* field, FieldRange range = kNoRange) {
    return {field, FieldKind::Real, range, nullptr, nullptr, 0, nullptr, nullptr};
}

inline constexpr std::array<BlockFieldControl, kBlockFieldCount> kBlockFieldControls = {{
    {"Lb_Xe", "X终点：", blockRow("Ed_Xe")},
    {"Lb_Ye", "Y终点：", blockRow("Ed_Ye")},
    {"Lb_Ze", "Z终点：", blockRow("Ed_Ze")},
    {"Lb_Xc", "X圆心：", blockRow("Ed_Xc")},
    {"Lb_Yc", "Y圆心：", blockRow("Ed_Yc")},
    {"Lb_Zc", "Z圆心：", blockRow("Ed_Zc")},
    {"Lb_Angle", "角度：", blockRow("Ed_Angle", FieldRange{kMinArcAngle, kMaxArcAngle})},
    {"Lb_R", "半径：", blockRow("Ed_R")},
    {"Lb_ArcDir", "顺时针/逆时针：", blockRow("Ed_ArcDir")},
}};

constexpr std::size_t indexOf(BlockField field) {
    return static_cast<std::size_t>(field);
}

} // namespace kelmor
