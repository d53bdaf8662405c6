#include "axis_mapping.h"

#include "message_pump.h"
#include "xytable_settings.h"

#include "platform/message_hooks.h"
#include "qx820.h"

#include <string>

namespace palvane {

namespace {

// Where the selected axis (less 1) stands in the axis status word.
constexpr unsigned kSelectedAxisShift = 12;

bool drainCoordinatedList(NCRunState& state) {
    for (;;) {
        std::uint16_t status = 0;
        QX_GetCrdSts(&status);
        if (status & CrdListStarted) {
            break;
        }
        if (!(status & CrdListEnded)) {
            QX_StrtMtn();
        }
        if (pumpHostMessages(state)) {
            return false;
        }
    }
    QX_EndList();
    for (;;) {
        std::uint16_t status = 0;
        QX_GetCrdSts(&status);
        if (status & CrdAllDone) {
            return true;
        }
        if (pumpHostMessages(state)) {
            return false;
        }
    }
}

void mapTableAxis(NCRunState& state, int tableAxis) {
    const auto failed = [tableAxis] {
        qxplatform::showMessageBox("QX_MapAxis " + std::to_string(tableAxis + 1) + " failed!",
                                   kLibraryCaption, qxplatform::kMbOk);
    };
    // A misconfigured table axis (QXInit reports it) is never used to index or
    // divide.
    if (!tableAxisUsable(state, tableAxis)) {
        failed();
        return;
    }
    const int cardAxis = mappedCardAxis(state, tableAxis);
    TAxisMapData data = BuildAxisMap(state, tableAxis, cardAxis);
    double map[5] = {data.x, data.y, data.z, data.a, data.offset};
    if (QX_MapAxis(static_cast<std::int16_t>(cardAxis), map) != crOk) {
        failed();
    }
}

} // namespace

bool tableAxisUsable(const NCRunState& state, int tableAxis) {
    const int cardAxis = mappedCardAxis(state, tableAxis);
    return cardAxis != 0 && equivalentOf(state, cardAxis) != 0.0;
}

std::int16_t ReadAxisPositions(AxisPositions& positions) {
    bool failed = false;
    std::uint16_t status = 0;
    failed |= QX_GetSts(&status) != crOk;
    const auto restore =
        static_cast<std::uint16_t>(((status & stsAxisField) >> kSelectedAxisShift) + 1);
    for (int axis = 1; axis <= kCardAxisCount; ++axis) {
        failed |= QX_Axis(static_cast<std::uint16_t>(axis)) != crOk;
        std::int32_t position = 0;
        failed |= QX_GetAtlPos(&position) != crOk;
        positions[static_cast<std::size_t>(axis - 1)] = position;
    }
    failed |= QX_Axis(restore) != crOk;
    return failed ? 1 : 0;
}

void SetAxesIndependent() {
    for (int axis = 1; axis <= kCardAxisCount; ++axis) {
        QX_Axis(static_cast<std::uint16_t>(axis));
        QX_PrflT();
    }
}

TAxisMapData BuildAxisMap(NCRunState& state, int tableAxis, int cardAxis) {
    AxisPositions positions{};
    ReadAxisPositions(positions);
    const double coordinate = state.CurrentPos[static_cast<std::size_t>(tableAxis)];
    const auto coefficients = readMapCoefficients(SettingsReader(state.IniFileName), cardAxis);
    const auto index = static_cast<std::size_t>(cardAxis - 1);
    TAxisMapData data{coefficients[0], coefficients[1], coefficients[2], coefficients[3],
                      positions[index] - coordinate / state.AxisEquivalent[index]};
    state.AxisMapData = data;
    return data;
}

void MapTableAxes(NCRunState& state, std::uint8_t mode) {
    if (mode == kMapInProgram && !drainCoordinatedList(state)) {
        return;
    }
    mapTableAxis(state, kAxisX);
    mapTableAxis(state, kAxisY);
    if (state.TableAxes == 3) {
        mapTableAxis(state, kAxisZ);
    }
    if (mode == kMapInProgram) {
        QX_AddList();
    }
    if ((mode == kMapForRun || mode == kMapInProgram) && state.RunMode == kRunSimulation) {
        SetAxesIndependent();
    }
    state.MotionRequest.targetX = state.CurrentPos[kAxisX];
    state.MotionRequest.targetY = state.CurrentPos[kAxisY];
    state.MotionRequest.targetZ = state.CurrentPos[kAxisZ];
}

} // namespace palvane
