#include "tool_length.h"

#include "axis_mapping.h"
#include "motion_emission.h"
#include "xytable_settings.h"

namespace palvane {

namespace {

// The speed of the move back after a tool-length change, in user units per servo cycle.
constexpr double kMoveBackSpeed = 0.001;

} // namespace

bool ChangeToolLength(NCRunState& state, std::uint16_t offsetNumber) {
    const SettingsReader settings(state.IniFileName);
    const int stored = settings.readInteger(ini::kToolLengthCompensate, ini::kCurrentNumber, 0);
    state.ToolLengthNumber = readToolLengthNumber(settings);
    if (stored != state.ToolLengthNumber) {
        writeToolLengthNumber(state.IniFileName, state.ToolLengthNumber);
    }
    if (offsetNumber == state.ToolLengthNumber) {
        return true;
    }
    const int oldNumber = state.ToolLengthNumber;
    const double shiftX = readToolLengthOffset(settings, offsetNumber, 'x') -
                          readToolLengthOffset(settings, oldNumber, 'x');
    const double shiftZ = readToolLengthOffset(settings, offsetNumber, 'z') -
                          readToolLengthOffset(settings, oldNumber, 'z');
    const double tipX = state.CurrentPos[kAxisX];
    const double tipZ = state.CurrentPos[kAxisZ];
    state.CurrentPos[kAxisX] -= shiftX;
    state.CurrentPos[kAxisZ] -= shiftZ;
    if (!MapTableAxes(state, kMapInProgram)) {
        return false;
    }
    TMotionRequest& request = state.MotionRequest;
    request.kind = kMotionLine;
    request.targetX = tipX;
    request.targetY = state.CurrentPos[kAxisY];
    request.targetZ = tipZ;
    if (!setPathSpeed(state, kMoveBackSpeed) || !IssueMotion(state)) {
        return false;
    }
    state.ToolLengthNumber = offsetNumber;
    writeToolLengthNumber(state.IniFileName, offsetNumber);
    return true;
}

bool ApplyToolWord(NCRunState& state, const TSourceLine& node) {
    return ChangeToolLength(state, node.TOffset);
}

void StoreSpindleSpeed(NCRunState&) {}

} // namespace palvane
