// "XYTable.ini": the settings of the XY(Z) table as the library reads and writes them. Every
// reader loads the file once, reads what it needs and lets it go; every writer stores all its
// values in one atomic replacement of the file (a file that exists but cannot be read, or may
// not be written, is never replaced). A missing file or key reads as the default below.
#pragma once

#include "error_texts.h"
#include "run_state.h"
#include "xytable_keys.h"

#include "platform/ini_document.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace palvane {

// Section and key names, as the operator program also has them.
namespace ini = ::xytable_ini;
using ::xytable_ini::axisSection;

inline constexpr int kDefaultTableAxes = 2;
inline constexpr std::int32_t kDefaultSpindlePulses = 4800;
inline constexpr std::uint16_t kLargestToolLengthNumber = 16;

// Reads values with the file's rules: an integer key that is not a whole decimal number, or
// a real key that is not a number, reads as the default.
class SettingsReader {
public:
    explicit SettingsReader(const std::string& path);
    int readInteger(std::string_view section, std::string_view key, int defaultValue) const;
    double readReal(std::string_view section, std::string_view key, double defaultValue) const;
    // The value as written (trimmed), or none when the key is missing.
    std::optional<std::string> text(std::string_view section, std::string_view key) const;

private:
    qxplatform::IniDocument document_;
};

// Section "Initial" as QXInit reads it.
struct InitialSettings {
    int limitSense = 0;
    int encoderSense = 15;
    int cardType = 1;
    double motionAcceleration = 0.0;
};

// One card axis's section as QXInit reads it.
struct AxisSettings {
    double kp = 20.0;
    double ki = 0.0;
    double kd = 60.0;
    int integralLimit = 100;
    double speedFeedforward = 0.0;
    double accelerationFeedforward = 0.0;
    int motorLimit = 20000;
    int motorBias = 0;
    int positionErrorLimit = 0;
    double accelerationLimit = 0.05;
    double velocity = 1.88;
    double acceleration = 0.0076;
    double jerk = 0.0025;
    double maxAcceleration = 0.1;
    std::int32_t machineCoord = 0;
    double referenceCoord = 0.0;
};

// ReadMotionDefaults: the speeds (converted), the servo cycle, the reference point, the
// coordinate limits, the axis map, the equivalents and the number of table axes.
void ReadMotionDefaults(NCRunState& state, const SettingsReader& settings);
InitialSettings readInitialSettings(const SettingsReader& settings);
AxisSettings readAxisSettings(const SettingsReader& settings, int cardAxis);
// The coefficients of X, Y, Z, A in the map of a card axis.
std::array<double, 4> readMapCoefficients(const SettingsReader& settings, int cardAxis);
// Cutter radius of a D number (key of the number in decimal).
double readToolRadius(const SettingsReader& settings, int radiusNumber);
// The X ("x") or Z ("z") length offset of a tool-length offset number.
double readToolLengthOffset(const SettingsReader& settings, int offsetNumber, char axisLetter);
// "Current Number", with a value above 16 taken as 0.
std::uint16_t readToolLengthNumber(const SettingsReader& settings);
std::int32_t readSpindlePulses(const SettingsReader& settings);

// The first value QXInit needs that the settings lack or hold in a form the table cannot work
// with, as the text of error 23; null when every one is usable. The state holds what
// ReadMotionDefaults read from the same settings. Needed, within the bounds of card_ranges.h:
// "Rapid Speed" and "Motion Acceleration" above 0 and, converted, no less than the card takes;
// "Servo Cycle" a cycle the card's sample time can be set to; for X, Y (and Z with three table
// axes) a card axis of its own in "Map Axes", that axis's "Equivalent" and its pulses per unit
// of the table axis ("Map_a" for X and so on), the two one scale (xytable_scales.h), and the
// other table axes' pulses per unit on that axis (absent, or a number, 0 included, not beyond
// the most). The other keys keep their defaults.
const char* unusableSetting(const SettingsReader& settings, const NCRunState& state);

// Writers, each in one replacement of the file; none when the values are stored (or the file,
// which could not be written, already reads as them: every key the library writes reads as 0
// when it is missing), otherwise why not. The file then stays as it was.
using SaveOutcome = std::optional<SaveFault>;
SaveOutcome writeReferencePoint(const std::string& path, double x, double y, double z);
SaveOutcome writeToolLengthNumber(const std::string& path, std::uint16_t number);
// The coordinates QXFinal saves: "Machine Coord" of every card axis, and "Reference Coord"
// of the card axes that carry a table axis (0 for none).
struct SavedCoordinates {
    std::array<std::int32_t, kCardAxisCount> machineCoord{};
    std::array<bool, kCardAxisCount> hasReferenceCoord{};
    std::array<double, kCardAxisCount> referenceCoord{};
};
SaveOutcome writeSavedCoordinates(const std::string& path, const SavedCoordinates& coordinates);
// True when the values were saved; otherwise error 24 at this line with the reason, and false.
bool savedOrReported(NCRunState& state, const SaveOutcome& outcome, std::int32_t line);

// "Reference Coord" is written with exactly five decimals.
std::string formatReferenceCoord(double value);

} // namespace palvane
