#include "tool_length.h"

#include "axis_mapping.h"
#include "motion_emission.h"
#include "xytable_settings.h"

namespace palvane {

namespace {

// The speed of the move back after a tool-length change, in user units per servo cycle.
constexpr double kMoveBackSpeed = 0.001;

// Shifts the coordinates by the difference of the two offsets, re-maps the axes and moves
// the tool tip back to where it was; false when a step failed (the error is set).
bool moveToToolLength(NCRunState& state, const SettingsReader& settings,
                      std::uint16_t offsetNumber) {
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
    return targetWithinCard(state) && setPathSpeed(state, kMoveBackSpeed) && IssueMotion(state);
}

} // namespace

bool ChangeToolLength(NCRunState& state, std::uint16_t offsetNumber) {
    const SettingsReader settings(state.IniFileName);
    const int stored = settings.readInteger(ini::kToolLengthCompensate, ini::kCurrentNumber, 0);
    state.ToolLengthNumber = readToolLengthNumber(settings);
    // A stored number that is out of range is written back corrected; when the change goes
    // through, the one write of the new number does that too.
    const bool correctStored = stored != state.ToolLengthNumber;
    if (offsetNumber == state.ToolLengthNumber) {
        return !correctStored ||
               savedOrReported(state,
                               writeToolLengthNumber(state.IniFileName, state.ToolLengthNumber),
                               state.LineNo);
    }
    if (!moveToToolLength(state, settings, offsetNumber)) {
        if (correctStored) {
            // The failed change keeps its own error; the correction is written all the same.
            writeToolLengthNumber(state.IniFileName, state.ToolLengthNumber);
        }
        return false;
    }
    state.ToolLengthNumber = offsetNumber;
    return savedOrReported(state, writeToolLengthNumber(state.IniFileName, offsetNumber),
                           state.LineNo);
}

bool ApplyToolWord(NCRunState& state, const TSourceLine& node) {
    return ChangeToolLength(state, node.TOffset);
}

void StoreSpindleSpeed(NCRunState&) {}

} // namespace palvane
