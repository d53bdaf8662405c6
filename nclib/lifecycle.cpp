// The library's start and end: QXInit sets the card up for the table from
// "XYTable.ini", QXFinal saves the coordinates and closes the card.
#include "axis_mapping.h"
#include "error_texts.h"
#include "export_door.h"
#include "export_guard.h"
#include "node_list.h"
#include "palvane.h"
#include "run_state.h"
#include "speed_conversion.h"
#include "xytable_settings.h"

#include "platform/clock.h"
#include "platform/message_hooks.h"
#include "platform/program_directory.h"
#include "qx820.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace palvane {

namespace {

constexpr const char* kInvalidCardTypeMessage =
    "XYTable.ini中卡型设置值非法，当前卡型已经设置为默认值QX820-RA卡";
constexpr int kServoCardType = 1;
constexpr int kCardTypeWithoutEncoderSense = 2;
constexpr int kLargestLibraryCardType = 3;
constexpr std::uint32_t kAxisSettleMilliseconds = 5;

// The card's gain and limit words are 16 bits wide; a stored value is rounded
// and held within the range the word can carry rather than cut to its low bits.
std::uint16_t gainWord(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    return static_cast<std::uint16_t>(
        std::clamp(std::round(value), 0.0, double{std::numeric_limits<std::uint16_t>::max()}));
}
std::uint16_t limitWord(int value) {
    return static_cast<std::uint16_t>(
        std::clamp<int>(value, 0, std::numeric_limits<std::uint16_t>::max()));
}
std::int16_t signedWord(int value) {
    return static_cast<std::int16_t>(std::clamp<int>(
        value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

// Whether a card axis's pulses stand for a coordinate above its table axis's upper limit. With
// a negative equivalent (an axis turned round) the fewer the pulses, the higher the coordinate.
bool aboveUpperLimit(double pulses, double equivalent, double limit) {
    if (equivalent == 0.0) {
        return false;
    }
    const double limitPulses = limit / equivalent;
    return equivalent > 0.0 ? pulses > limitPulses : pulses < limitPulses;
}

// Steps that end QXInit silently when a card call fails.
#define QX_INIT_CALL(call)                                                                         \
    if ((call) != crOk) {                                                                          \
        return false;                                                                              \
    }

bool setUpAxis(int cardType, int axis, const AxisSettings& settings) {
    QX_INIT_CALL(QX_Axis(static_cast<std::uint16_t>(axis)));
    QX_INIT_CALL(QX_SetIntrMsk(0));
    QX_INIT_CALL(QX_Update());
    QX_INIT_CALL(QX_PrflT());
    QX_INIT_CALL(QX_ClrSts());
    if (cardType == kServoCardType) {
        QX_INIT_CALL(QX_SetKp(gainWord(settings.kp)));
        QX_INIT_CALL(QX_SetKi(gainWord(settings.ki)));
        QX_INIT_CALL(QX_SetKd(gainWord(settings.kd)));
        QX_INIT_CALL(QX_SetILmt(limitWord(settings.integralLimit)));
        QX_INIT_CALL(QX_SetKvff(gainWord(settings.speedFeedforward)));
        QX_INIT_CALL(QX_SetKaff(gainWord(settings.accelerationFeedforward)));
        QX_INIT_CALL(QX_SetMtrLmt(limitWord(settings.motorLimit)));
        QX_INIT_CALL(QX_SetMtrBias(signedWord(settings.motorBias)));
        QX_INIT_CALL(QX_SetPosErr(limitWord(settings.positionErrorLimit)));
    }
    QX_INIT_CALL(QX_SetVel(settings.velocity));
    QX_INIT_CALL(QX_SetAcc(settings.acceleration));
    QX_INIT_CALL(QX_SetJerk(settings.jerk));
    QX_INIT_CALL(QX_SetAccLmt(settings.accelerationLimit));
    QX_INIT_CALL(QX_SetMAcc(settings.maxAcceleration));
    QX_INIT_CALL(QX_ZeroPos());
    QX_INIT_CALL(QX_SetPos(0));
    QX_INIT_CALL(QX_Update());
    qxplatform::sleepMilliseconds(kAxisSettleMilliseconds);
    QX_AxisOn(); // its status is not examined: an axis that stays off shows in
                 // its status
    qxplatform::sleepMilliseconds(kAxisSettleMilliseconds);
    return true;
}

bool initializeCard(NCRunState& state, const SettingsReader& settings) {
    const InitialSettings initial = readInitialSettings(settings);
    state.CardType = initial.cardType;
    if (state.CardType < kServoCardType || state.CardType > kLargestLibraryCardType) {
        qxplatform::showMessageBox(kInvalidCardTypeMessage, kLibraryCaption, qxplatform::kMbOk);
        state.CardType = kServoCardType;
    }
    QX_INIT_CALL(QX_LmtSns(static_cast<std::uint16_t>(initial.limitSense)));
    if (state.CardType != kCardTypeWithoutEncoderSense) {
        QX_INIT_CALL(QX_EncSns(static_cast<std::uint16_t>(initial.encoderSense)));
    }
    QX_INIT_CALL(QX_CrdAuStpOn());
    // Setting the axes up takes their maps away; the table's axes get theirs again below.
    state.CardAxisMaps = {};
    // A card that still holds its maps has not been reset since the table was set up: where
    // it says the table stands is truer than what the last QXFinal saved, and the axes keep
    // their positions and readings. A reset card has lost them and takes the saved ones.
    const std::optional<Position> present = presentCoordinates();
    AxisPositions presentActual{};
    const bool keepPresent = present && ReadAxisPositions(presentActual) == 0;

    std::array<AxisSettings, kCardAxisCount> axes{};
    for (int axis = 1; axis <= kCardAxisCount; ++axis) {
        axes[static_cast<std::size_t>(axis - 1)] = readAxisSettings(settings, axis);
        if (!setUpAxis(state.CardType, axis, axes[static_cast<std::size_t>(axis - 1)])) {
            return false;
        }
    }

    // Saved coordinates beyond the upper limits are taken as lost and start from
    // 0.
    for (int k = 0; k < kTableAxisCount; ++k) {
        const int cardAxis = mappedCardAxis(state, k);
        if (cardAxis == 0) {
            continue;
        }
        AxisSettings& saved = axes[static_cast<std::size_t>(cardAxis - 1)];
        const double limit = state.CoordinateLimit[static_cast<std::size_t>(k)];
        if (saved.referenceCoord > limit) {
            saved.referenceCoord = 0.0;
        }
        if (aboveUpperLimit(saved.machineCoord, equivalentOf(state, cardAxis), limit)) {
            saved.machineCoord = 0;
        }
    }
    for (int axis = 1; axis <= kCardAxisCount; ++axis) {
        const auto index = static_cast<std::size_t>(axis - 1);
        QX_INIT_CALL(QX_Axis(static_cast<std::uint16_t>(axis)));
        QX_INIT_CALL(QX_SetAtlPos(keepPresent ? presentActual[index] : axes[index].machineCoord));
    }
    for (int k = kAxisX; k <= kAxisZ; ++k) {
        const auto index = static_cast<std::size_t>(k);
        const int cardAxis = mappedCardAxis(state, k);
        if (keepPresent) {
            state.CurrentPos[index] = (*present)[index];
        } else {
            state.CurrentPos[index] =
                cardAxis != 0 ? axes[static_cast<std::size_t>(cardAxis - 1)].referenceCoord : 0.0;
        }
    }
    MapTableAxes(state, kMapAtInit);
    QX_INIT_CALL(QX_SetSynAcc(convertAccel(state, initial.motionAcceleration)));
    return true;
}

#undef QX_INIT_CALL

// Sets error 24 when the coordinates could not be saved.
void saveCoordinates(NCRunState& state) {
    double profilePoint[kTableAxisCount] = {};
    QX_GetPrfPnt(profilePoint);
    AxisPositions actual{};
    ReadAxisPositions(actual);
    SavedCoordinates saved;
    for (int k = 0; k < kTableAxisCount; ++k) {
        const int cardAxis = mappedCardAxis(state, k);
        if (cardAxis == 0) {
            continue; // an unmapped table axis (usually A) is not saved
        }
        const auto index = static_cast<std::size_t>(cardAxis - 1);
        const double limit = state.CoordinateLimit[static_cast<std::size_t>(k)];
        double reference = profilePoint[k];
        if (reference > limit) {
            reference = 0.0;
        }
        if (aboveUpperLimit(actual[index], equivalentOf(state, cardAxis), limit)) {
            actual[index] = 0;
        }
        saved.hasReferenceCoord[index] = true;
        saved.referenceCoord[index] = reference;
    }
    saved.machineCoord = actual;
    savedOrReported(state, writeSavedCoordinates(state.IniFileName, saved), 0);
}

} // namespace

} // namespace palvane

using namespace palvane;

extern "C" {

namespace {

void initialize(NCRunState& state) {
    setError(state, kNoError, 0);
    state.IniFileName = qxplatform::programFilePath(std::string(kIniFileName));
    state.BlocksFileName = qxplatform::programFilePath(kBlocksFileName);
    const SettingsReader settings(state.IniFileName);
    ReadMotionDefaults(state, settings);
    // A table the settings cannot drive is named before anything is sent: with a value
    // missing, 0 or beyond what the card carries out it would run programs that move nothing
    // or the wrong axis, run an axis far past its target, or fail them at no line.
    state.SettingsFault = unusableSetting(settings, state);
    if (state.SettingsFault != nullptr) {
        setError(state, kSettingsUnusable, 0, state.SettingsFault);
        return;
    }
    if (initializeCard(state, settings)) {
        state.Initialized = 1;
    }
}

} // namespace

PALVANE_API void QXInit(void) {
    throughDoor([] {
        guardExport(
            0, [] { initialize(runState()); }, noCleanup);
    });
}

PALVANE_API void QXFinal(int16_t FreeList) {
    // Turned away, the card stays open for the thread inside.
    const ExportDoor door;
    if (!door.entered()) {
        return;
    }
    NCRunState& state = runState();
    setError(state, kNoError, 0);
    if (state.Initialized == 1) {
        // A save that failed is the error GetErrorInfo gives afterwards; the list is freed and
        // the card closed all the same.
        guardExport(
            0, [&state] { saveCoordinates(state); }, noCleanup);
        if (FreeList != 0) {
            FreeNodes();
        }
    }
    // The memory pooled for a next list goes back to the system (a list still held stays).
    BlockStore::releaseSpareChunks();
    QX_Close();
}

} // extern "C"
