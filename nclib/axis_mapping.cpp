/*
 * Ties the table's coordinates to the card's axes by building a linear map for each table axis and
 * loading it into the card. The offset is chosen so that the present coordinate falls on the
 * axis's actual position, which makes state.CurrentPos and the position reading the two inputs
 * that must be right beforehand. During a program the coordinated list is run out and closed first
 * and reopened afterwards.
 */
#include "axis_mapping.h"

#include "card_waits.h"
#include "error_texts.h"
#include "qx820.h"
#include "xytable_settings.h"

#include "platform/message_hooks.h"

#include <string>

namespace palvane {

namespace {

// Mode 3: what is buffered runs to its end and the list is closed before the maps change.
bool drainCoordinatedList(NCRunState& state) {
    // The poll's test returns true both when the motion has started and when starting it failed,
    // so this flag tells the two apart.
    bool startFailed = false;
    const bool started = pollCoordinated(state, [&state, &startFailed](std::uint16_t status) {
        if ((status & CrdListStarted) != 0) {
            return true;
        }
        // A list that has neither started nor ended is given its start here; one that has already
        // ended is not started again.
        if ((status & CrdListEnded) == 0 && !startListMotionOnce(state)) {
            startFailed = true;
            return true;
        }
        return false;
    });
    if (!started || startFailed) {
        return false;
    }
    if (const TCardResult closed = QX_EndList(); closed != crOk) {
        return listCommandFailed(state, closed);
    }
    return waitUntilCoordinated(state, CrdAllDone);
}

// False when the axis was not mapped (a message box says so).
bool mapTableAxis(NCRunState& state, int tableAxis) {
    const int cardAxis = mappedCardAxis(state, tableAxis);
    bool mapped = false;
    // An axis without a valid card axis and equivalent cannot be mapped, nor one whose
    // actual position cannot be read: a map built on a wrong position would move the table.
    AxisPositions positions{};
    // The order matters: an unusable axis is turned down before the card is asked for positions,
    // and before cardAxis - 1 serves as an index.
    if (tableAxisUsable(state, tableAxis) && ReadAxisPositions(positions) == 0) {
        TAxisMapData data = axisMapAt(state, tableAxis, cardAxis, positions);
        double map[5] = {data.x, data.y, data.z, data.a, data.offset};
        // The record follows the card: an accepted map is kept with the values the card left in
        // the array, and a refused one clears the entry.
        mapped = QX_MapAxis(static_cast<std::int16_t>(cardAxis), map) == crOk;
        // The card rounded the offset in place.
        state.CardAxisMaps[static_cast<std::size_t>(cardAxis - 1)] =
            mapped ? std::optional<TAxisMapData>({map[0], map[1], map[2], map[3], map[4]})
                   : std::nullopt;
    }
    if (!mapped) {
        const std::string text = "QX_MapAxis " + std::to_string(tableAxis + 1) + " failed!";
        qxplatform::showMessageBox(text, kLibraryCaption, qxplatform::kMbOk);
    }
    return mapped;
}

} // namespace

std::int16_t ReadAxisPositions(AxisPositions& positions) {
    bool failed = false;
    std::uint16_t selectedLessOne = 0;
    // The card reports the selected axis counted from 0 but selects from 1: a reading of 2 means
    // that axis 3 is selected again at the end. If the reading fails, axis 1 is selected.
    failed |= QX_GetAxis(&selectedLessOne) != crOk;
    const auto restore = static_cast<std::uint16_t>(failed ? 1 : selectedLessOne + 1);
    for (int axis = 1; axis <= kCardAxisCount; ++axis) {
        std::int32_t position = 0;
        // Collecting with |= keeps the calls going after a failure, so the selection is still
        // restored.
        failed |= QX_Axis(static_cast<std::uint16_t>(axis)) != crOk;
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

std::optional<Position> presentCoordinates() {
    std::uint16_t status = 0;
    if (QX_GetCrdSts(&status) != crOk || (status & CrdNoMap) != 0) {
        return std::nullopt;
    }
    Position point{};
    if (QX_GetPrfPnt(point.data()) != crOk) {
        return std::nullopt;
    }
    return point;
}

bool keepPresentCoordinates(NCRunState& state) {
    const std::optional<Position> present = presentCoordinates();
    if (!present) {
        return false;
    }
    // Copies X to Z and leaves other entries of CurrentPos as they were; if the reading failed,
    // nothing has been changed.
    for (int k = kAxisX; k <= kAxisZ; ++k) {
        state.CurrentPos[static_cast<std::size_t>(k)] = (*present)[static_cast<std::size_t>(k)];
    }
    return true;
}

bool tableAxisUsable(const NCRunState& state, int tableAxis) {
    const int cardAxis = mappedCardAxis(state, tableAxis);
    // axisMapAt() indexes with cardAxis - 1 and divides by the equivalent, so neither may be 0
    // there.
    return cardAxis != 0 && equivalentOf(state, cardAxis) != 0.0;
}

TAxisMapData BuildAxisMap(NCRunState& state, int tableAxis, int cardAxis) {
    AxisPositions positions{};
    ReadAxisPositions(positions);
    return axisMapAt(state, tableAxis, cardAxis, positions);
}

TAxisMapData axisMapAt(NCRunState& state, int tableAxis, int cardAxis,
                       const AxisPositions& positions) {
    const double coordinate = state.CurrentPos[static_cast<std::size_t>(tableAxis)];
    const auto coefficients = readMapCoefficients(SettingsReader(state.IniFileName), cardAxis);
    const double actual = positions[static_cast<std::size_t>(cardAxis - 1)];
    // With an actual position of 5000, a coordinate of 20 and an equivalent of 0.02 the offset is
    // 5000 - 1000 = 4000. A coefficient of 50 then takes 20 back to 50 * 20 + 4000 = 5000, where
    // the axis already stands.
    TAxisMapData data{coefficients[0], coefficients[1], coefficients[2], coefficients[3],
                      actual - coordinate / equivalentOf(state, cardAxis)};
    state.AxisMapData = data;
    return data;
}

bool MapTableAxes(NCRunState& state, std::uint8_t mode) {
    if (mode == kMapInProgram && !drainCoordinatedList(state)) {
        return false;
    }
    bool mapped = mapTableAxis(state, kAxisX);
    // The call stands before && so that Y is mapped even when X failed; the other order would skip
    // it.
    mapped = mapTableAxis(state, kAxisY) && mapped;
    if (state.TableAxes == 3) {
        mapped = mapTableAxis(state, kAxisZ) && mapped;
    }
    if (mode == kMapInProgram) {
        // The list is reopened even when an axis could not be mapped, since drainCoordinatedList()
        // has closed it.
        const TCardResult reopened = QX_AddList();
        listOpened(state);
        if (reopened != crOk) {
            return listCommandFailed(state, reopened);
        }
    }
    if ((mode == kMapForRun || mode == kMapInProgram) && state.RunMode == kRunSimulation) {
        SetAxesIndependent();
    }
    state.MotionRequest.targetX = state.CurrentPos[kAxisX];
    state.MotionRequest.targetY = state.CurrentPos[kAxisY];
    state.MotionRequest.targetZ = state.CurrentPos[kAxisZ];
    // An error recorded earlier is kept, as it is closer to the cause.
    if (!mapped && state.ErrorCode == kNoError) {
        setError(state, kCardCallFailed, state.LineNo);
    }
    return mapped;
}

} // namespace palvane
