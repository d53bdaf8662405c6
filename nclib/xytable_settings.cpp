#include "xytable_settings.h"

#include "card_ranges.h"
#include "error_texts.h"
#include "speed_conversion.h"
#include "table_axis_map.h"
#include "xytable_scales.h"

#include "platform/ini_file.h"
#include "platform/number_format.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace palvane {

namespace {

template <typename Narrow> Narrow saturate(int value) {
    return static_cast<Narrow>(std::clamp<int>(value, std::numeric_limits<Narrow>::min(),
                                               std::numeric_limits<Narrow>::max()));
}

// Whether a value is a number whose magnitude lies within the bounds.
bool withinMagnitude(std::string_view text, double smallest, double largest) {
    const auto value = qxplatform::parseReal(text);
    return value && std::fabs(*value) >= smallest && std::fabs(*value) <= largest;
}

// Whether a value as written is what the table needs (the needs that concern more than the
// one value are checked where the other values are at hand).
bool satisfies(std::string_view text, SettingNeed need) {
    switch (need) {
    case SettingNeed::kPresent:
    case SettingNeed::kAtLeast:
    case SettingNeed::kDistinctCardAxes:
    case SettingNeed::kOtherAxisPulsesPerUnit:
    case SettingNeed::kReciprocalScales: return true;
    case SettingNeed::kPositiveNumber: {
        const auto value = qxplatform::parseReal(text);
        return value && *value > 0.0;
    }
    case SettingNeed::kNonZeroNumber: {
        const auto value = qxplatform::parseReal(text);
        return value && *value != 0.0;
    }
    case SettingNeed::kCardAxis: {
        const auto value = qxplatform::parseInteger(text);
        return value && *value >= 1 && *value <= kCardAxisCount;
    }
    case SettingNeed::kServoCycle: {
        const auto value = qxplatform::parseInteger(text);
        return value && *value >= kShortestServoCycle && *value <= kLongestServoCycle;
    }
    case SettingNeed::kPulsesPerUnit:
        return withinMagnitude(text, kFewestPulsesPerUnit, kMostPulsesPerUnit);
    case SettingNeed::kEquivalent:
        return withinMagnitude(text, kSmallestEquivalent, kLargestEquivalent);
    }
    return false;
}

// The text of error 23 for a key that is missing or does not satisfy its need, else null.
const char* unusableValue(const SettingsReader& settings, std::string_view section,
                          std::string_view key, SettingNeed need) {
    const auto value = settings.text(section, key);
    if (!value) {
        return settingFaultText(section, key, SettingNeed::kPresent);
    }
    return satisfies(*value, need) ? nullptr : settingFaultText(section, key, need);
}

// The text of error 23 for a factor that is missing, not a number, 0 (these first, with their
// own texts) or outside its bounds; null when it is usable.
const char* unusableFactor(const SettingsReader& settings, std::string_view section,
                           std::string_view key, SettingNeed bounds) {
    const char* fault = unusableValue(settings, section, key, SettingNeed::kNonZeroNumber);
    return fault != nullptr ? fault : unusableValue(settings, section, key, bounds);
}

// A speed or acceleration per minute is named with the smallest value whose conversion the
// card takes: the exact bound rounded up to three significant digits, as the text writes it,
// so that the value named is itself taken.
template <typename Convert> double smallestTaken(Convert convert) {
    const double exact = kSmallestCardPathValue / convert(1.0);
    const double unit = std::pow(10.0, std::floor(std::log10(exact)) - 2);
    // The bound's own digits, not one above them for a rounding error in its last bit.
    constexpr double kRoundingSlack = 1e-6;
    for (double digits = std::ceil(exact / unit - kRoundingSlack);; digits += 1.0) {
        const double named = *qxplatform::parseReal(qxplatform::formatGeneralReal(digits * unit));
        if (convert(named) >= kSmallestCardPathValue) {
            return named;
        }
    }
}

// The text of error 23 when a converted speed or acceleration lies below what the card takes.
template <typename Convert>
const char* belowWhatTheCardTakes(std::string_view section, std::string_view key, double converted,
                                  Convert convert) {
    return converted >= kSmallestCardPathValue
               ? nullptr
               : settingFaultText(section, key, SettingNeed::kAtLeast, smallestTaken(convert));
}

// The map of the table axes onto the card: each carried table axis on a card axis of its own,
// the equivalent of that card axis and the table axis's pulses per unit on it within bounds and
// one scale, and the other table axes' pulses per unit on it (absent or 0 when the card axis
// does not combine them) not beyond the most.
const char* unusableMap(const SettingsReader& settings, std::size_t carried) {
    for (std::size_t k = 0; k < carried; ++k) {
        if (const char* fault =
                unusableValue(settings, ini::kMapAxes, ini::kAxisKeys[k], SettingNeed::kCardAxis)) {
            return fault;
        }
    }
    const auto cardAxes = ini::tableCardAxes(settings);
    for (std::size_t k = 0; k < carried; ++k) {
        for (std::size_t other = k + 1; other < carried; ++other) {
            if (cardAxes[k] == cardAxes[other]) {
                const std::string keys =
                    std::string(ini::kAxisKeys[k]) + "和" + std::string(ini::kAxisKeys[other]);
                return settingFaultText(ini::kMapAxes, keys, SettingNeed::kDistinctCardAxes);
            }
        }
    }
    for (std::size_t k = 0; k < carried; ++k) {
        const std::string section = axisSection(cardAxes[k]);
        if (const char* fault =
                unusableFactor(settings, section, ini::kEquivalent, SettingNeed::kEquivalent)) {
            return fault;
        }
        if (const char* fault =
                unusableFactor(settings, section, ini::kMapKeys[k], SettingNeed::kPulsesPerUnit)) {
            return fault;
        }
        if (!xytable_ini::scalesAgree(*settings.text(section, ini::kEquivalent),
                                      *settings.text(section, ini::kMapKeys[k]))) {
            return settingFaultText(section, ini::kMapKeys[k], SettingNeed::kReciprocalScales);
        }
        // X, Y and Z: a program's Z words move the card's Z coordinate with two table axes too.
        // A missing factor reads as 0; one present must be a number, or the coupling is lost.
        for (std::size_t other = 0; other < 3; ++other) {
            const auto text = settings.text(section, ini::kMapKeys[other]);
            if (other != k && text && !withinMagnitude(*text, 0.0, kMostPulsesPerUnit)) {
                return settingFaultText(section, ini::kMapKeys[other],
                                        SettingNeed::kOtherAxisPulsesPerUnit);
            }
        }
    }
    return nullptr;
}

// Why a write failed, from the reason the system gave.
SaveFault saveFaultOf(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT: return SaveFault::kNoSpace;
    case EFBIG: return SaveFault::kTooLarge;
    case EACCES:
    case EPERM: return SaveFault::kNoPermission;
    case EROFS: return SaveFault::kReadOnlyFileSystem;
    case EISDIR: return SaveFault::kDirectoryInTheWay;
    default: return SaveFault::kWriteFailed;
    }
}

// Whether the file reads every value as the number it would be written as; a missing key
// reads as 0, as the library reads each key it writes.
bool alreadyHeld(const std::string& path, const std::vector<qxplatform::IniValue>& values) {
    const SettingsReader settings(path);
    return std::all_of(values.begin(), values.end(), [&settings](const qxplatform::IniValue& v) {
        const auto stored = qxplatform::parseReal(settings.text(v.section, v.key).value_or("0"));
        const auto wanted = qxplatform::parseReal(v.value);
        return stored && wanted && *stored == *wanted;
    });
}

SaveOutcome store(const std::string& path, const std::vector<qxplatform::IniValue>& values) {
    if (qxplatform::IniFile(path).writeValues(values)) {
        return std::nullopt;
    }
    const SaveFault fault = saveFaultOf(errno);
    // Nothing is lost when the file already says what was to be written (a read-only file
    // that holds the values, most often).
    if (alreadyHeld(path, values)) {
        return std::nullopt;
    }
    return fault;
}

} // namespace

SettingsReader::SettingsReader(const std::string& path)
    : document_(qxplatform::IniFile(path).load()) {}

int SettingsReader::readInteger(std::string_view section, std::string_view key,
                                int defaultValue) const {
    const auto value = document_.value(section, key);
    return value ? qxplatform::parseInteger(*value).value_or(defaultValue) : defaultValue;
}

double SettingsReader::readReal(std::string_view section, std::string_view key,
                                double defaultValue) const {
    const auto value = document_.value(section, key);
    return value ? qxplatform::parseReal(*value).value_or(defaultValue) : defaultValue;
}

std::optional<std::string> SettingsReader::text(std::string_view section,
                                                std::string_view key) const {
    return document_.value(section, key);
}

void ReadMotionDefaults(NCRunState& state, const SettingsReader& settings) {
    const double rapid = settings.readReal(ini::kDefaultParameters, ini::kRapidSpeed, 0.0);
    const double cut = settings.readReal(ini::kDefaultParameters, ini::kCutSpeed, 0.0);
    const double zSpeed = settings.readReal(ini::kDefaultParameters, ini::kZAxisSpeed, 0.0);
    const double acceleration = settings.readReal(ini::kInitial, ini::kMotionAcceleration, 0.0);
    // The servo cycle is a 16-bit count of microseconds; anything else reads as unset.
    const int cycle = settings.readInteger(ini::kDefaultParameters, ini::kServoCycle, 0);
    state.ServoCycle = cycle >= 0 && cycle <= std::numeric_limits<std::uint16_t>::max() ? cycle : 0;
    state.RapidSpeed = plainSpeed(state, rapid);
    state.CutSpeed = plainSpeed(state, cut);
    state.ZAxisSpeed = plainSpeed(state, zSpeed);
    state.MotionAcc = convertAccel(state, acceleration);

    for (std::size_t k = 0; k < 3; ++k) {
        state.ReferencePoint[k] = settings.readReal(ini::kReferencePoint, ini::kAxisKeys[k], 0.0);
    }
    for (std::size_t k = 0; k < 3; ++k) {
        state.CoordinateLimit[k] = settings.readReal(ini::kCoordinateLimit, ini::kAxisKeys[k], 0.0);
    }
    const auto cardAxes = ini::tableCardAxes(settings);
    for (std::size_t k = 0; k < kTableAxisCount; ++k) {
        state.TableAxisMap[k] = saturate<std::int16_t>(cardAxes[k]);
    }
    for (int axis = 1; axis <= kCardAxisCount; ++axis) {
        state.AxisEquivalent[static_cast<std::size_t>(axis - 1)] =
            settings.readReal(axisSection(axis), ini::kEquivalent, 0.0);
    }
    const int tableAxes = settings.readInteger(ini::kXYZorXY, ini::kTableAxes, kDefaultTableAxes);
    state.TableAxes = tableAxes == 2 || tableAxes == 3 ? tableAxes : kDefaultTableAxes;
}

InitialSettings readInitialSettings(const SettingsReader& settings) {
    InitialSettings initial;
    initial.limitSense = settings.readInteger(ini::kInitial, ini::kLimitSense, initial.limitSense);
    initial.encoderSense =
        settings.readInteger(ini::kInitial, ini::kEncoderSense, initial.encoderSense);
    initial.cardType = settings.readInteger(ini::kInitial, ini::kCardType, initial.cardType);
    initial.motionAcceleration =
        settings.readReal(ini::kInitial, ini::kMotionAcceleration, initial.motionAcceleration);
    return initial;
}

AxisSettings readAxisSettings(const SettingsReader& settings, int cardAxis) {
    const std::string section = axisSection(cardAxis);
    AxisSettings axis;
    axis.kp = settings.readReal(section, ini::kKp, axis.kp);
    axis.ki = settings.readReal(section, ini::kKi, axis.ki);
    axis.kd = settings.readReal(section, ini::kKd, axis.kd);
    axis.integralLimit = settings.readInteger(section, ini::kIntegralLimit, axis.integralLimit);
    axis.speedFeedforward =
        settings.readReal(section, ini::kSpeedFeedforward, axis.speedFeedforward);
    axis.accelerationFeedforward =
        settings.readReal(section, ini::kAccelerationFeedforward, axis.accelerationFeedforward);
    axis.motorLimit = settings.readInteger(section, ini::kMotorLimit, axis.motorLimit);
    axis.motorBias = settings.readInteger(section, ini::kMotorBias, axis.motorBias);
    axis.positionErrorLimit =
        settings.readInteger(section, ini::kPositionErrorLimit, axis.positionErrorLimit);
    axis.accelerationLimit =
        settings.readReal(section, ini::kAccelerationLimit, axis.accelerationLimit);
    axis.velocity = settings.readReal(section, ini::kVelocity, axis.velocity);
    axis.acceleration = settings.readReal(section, ini::kAcceleration, axis.acceleration);
    axis.jerk = settings.readReal(section, ini::kJerk, axis.jerk);
    axis.maxAcceleration = settings.readReal(section, ini::kMaxAcceleration, axis.maxAcceleration);
    axis.machineCoord = settings.readInteger(section, ini::kMachineCoord, axis.machineCoord);
    axis.referenceCoord = settings.readReal(section, ini::kReferenceCoord, axis.referenceCoord);
    return axis;
}

std::array<double, 4> readMapCoefficients(const SettingsReader& settings, int cardAxis) {
    const std::string section = axisSection(cardAxis);
    std::array<double, 4> coefficients{};
    for (std::size_t k = 0; k < coefficients.size(); ++k) {
        coefficients[k] = settings.readReal(section, ini::kMapKeys[k], 0.0);
    }
    return coefficients;
}

double readToolRadius(const SettingsReader& settings, int radiusNumber) {
    return settings.readReal(ini::kToolRadiusCompensate, std::to_string(radiusNumber), 0.0);
}

double readToolLengthOffset(const SettingsReader& settings, int offsetNumber, char axisLetter) {
    return settings.readReal(ini::kToolLengthCompensate, std::to_string(offsetNumber) + axisLetter,
                             0.0);
}

std::uint16_t readToolLengthNumber(const SettingsReader& settings) {
    const int number = settings.readInteger(ini::kToolLengthCompensate, ini::kCurrentNumber, 0);
    return number >= 0 && number <= kLargestToolLengthNumber ? static_cast<std::uint16_t>(number)
                                                             : 0;
}

std::int32_t readSpindlePulses(const SettingsReader& settings) {
    return settings.readInteger(ini::kDefaultParameters, ini::kSpindlePulses,
                                kDefaultSpindlePulses);
}

const char* unusableSetting(const SettingsReader& settings, const NCRunState& state) {
    const struct {
        std::string_view section, key;
        SettingNeed need;
    } general[] = {
        {ini::kDefaultParameters, ini::kRapidSpeed, SettingNeed::kPositiveNumber},
        {ini::kDefaultParameters, ini::kServoCycle, SettingNeed::kServoCycle},
        {ini::kInitial, ini::kMotionAcceleration, SettingNeed::kPositiveNumber},
    };
    for (const auto& value : general) {
        if (const char* fault = unusableValue(settings, value.section, value.key, value.need)) {
            return fault;
        }
    }
    // The servo cycle is usable now, and with it the speed and acceleration as converted.
    if (const char* fault =
            belowWhatTheCardTakes(ini::kDefaultParameters, ini::kRapidSpeed, state.RapidSpeed,
                                  [&state](double value) { return plainSpeed(state, value); })) {
        return fault;
    }
    if (const char* fault =
            belowWhatTheCardTakes(ini::kInitial, ini::kMotionAcceleration, state.MotionAcc,
                                  [&state](double value) { return convertAccel(state, value); })) {
        return fault;
    }
    return unusableMap(settings, state.TableAxes == 3 ? 3 : 2);
}

SaveOutcome writeReferencePoint(const std::string& path, double x, double y, double z) {
    const double values[] = {x, y, z};
    std::vector<qxplatform::IniValue> point;
    for (std::size_t k = 0; k < 3; ++k) {
        point.push_back(
            qxplatform::IniValue::real(ini::kReferencePoint, ini::kAxisKeys[k], values[k]));
    }
    return store(path, point);
}

SaveOutcome writeToolLengthNumber(const std::string& path, std::uint16_t number) {
    return store(path, {qxplatform::IniValue::integer(ini::kToolLengthCompensate,
                                                      ini::kCurrentNumber, number)});
}

std::string formatReferenceCoord(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.5f", value);
    std::string written(text);
    return written == "-0.00000" ? "0.00000" : written;
}

SaveOutcome writeSavedCoordinates(const std::string& path, const SavedCoordinates& coordinates) {
    std::vector<qxplatform::IniValue> values;
    for (int axis = 1; axis <= kCardAxisCount; ++axis) {
        const auto index = static_cast<std::size_t>(axis - 1);
        values.push_back(qxplatform::IniValue::integer(axisSection(axis), ini::kMachineCoord,
                                                       coordinates.machineCoord[index]));
    }
    for (int axis = 1; axis <= kCardAxisCount; ++axis) {
        const auto index = static_cast<std::size_t>(axis - 1);
        if (coordinates.hasReferenceCoord[index]) {
            values.push_back(qxplatform::IniValue::text(
                axisSection(axis), ini::kReferenceCoord,
                formatReferenceCoord(coordinates.referenceCoord[index])));
        }
    }
    return store(path, values);
}

bool savedOrReported(NCRunState& state, const SaveOutcome& outcome, std::int32_t line) {
    if (!outcome) {
        return true;
    }
    setError(state, kSettingsNotSaved, line, saveFaultText(*outcome));
    return false;
}

} // namespace palvane
