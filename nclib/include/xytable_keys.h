// The names in "XYTable.ini", the settings file of the XY(Z) table that the NC library and the
// operator program both read and write: its file name, sections and keys, each written once.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace xytable_ini {

inline constexpr std::string_view kFileName = "XYTable.ini";

inline constexpr std::string_view kDefaultParameters = "Default Parameters";
inline constexpr std::string_view kRapidSpeed = "Rapid Speed";
inline constexpr std::string_view kCutSpeed = "Cut Speed";
inline constexpr std::string_view kZAxisSpeed = "Z Axis Speed";
inline constexpr std::string_view kServoCycle = "Servo Cycle";
inline constexpr std::string_view kSpindlePulses = "Spindle pulses";

inline constexpr std::string_view kInitial = "Initial";
inline constexpr std::string_view kMotionAcceleration = "Motion Acceleration";
inline constexpr std::string_view kLimitSense = "Limit Sense";
inline constexpr std::string_view kEncoderSense = "Encoder Sense";
inline constexpr std::string_view kCardType = "Card Type";
inline constexpr std::string_view kAddress = "Address";
inline constexpr std::string_view kIrq = "Irq";

inline constexpr std::string_view kReferencePoint = "Reference Point";
inline constexpr std::string_view kCoordinateLimit = "Coordinate Limit";
inline constexpr std::string_view kMapAxes = "Map Axes";
// The keys of X, Y, Z, A in "Map Axes", "Reference Point" and "Coordinate Limit".
inline constexpr std::array<std::string_view, 4> kAxisKeys = {"x", "y", "z", "a"};
inline constexpr std::string_view kXYZorXY = "XYZorXY";
inline constexpr std::string_view kTableAxes = "TableAxes";

// Keys of the sections "Axis 1" to "Axis 4" (axisSection). The map coefficient of X, Y, Z, A
// in the map of the axis is kMapKeys[0] to kMapKeys[3]; the diagonal one of card axis n is
// kMapKeys[n - 1].
inline constexpr std::string_view kEquivalent = "Equivalent";
inline constexpr std::array<std::string_view, 4> kMapKeys = {"Map_a", "Map_b", "Map_c", "Map_d"};
inline constexpr std::string_view kKp = "Kp";
inline constexpr std::string_view kKi = "Ki";
inline constexpr std::string_view kKd = "Kd";
inline constexpr std::string_view kIntegralLimit = "Integral Limit";
inline constexpr std::string_view kSpeedFeedforward = "Speed Feedforward";
inline constexpr std::string_view kAccelerationFeedforward = "Acceleration Feedforward";
inline constexpr std::string_view kMotorLimit = "Motor Limit";
inline constexpr std::string_view kMotorBias = "Motor Bias";
inline constexpr std::string_view kPositionErrorLimit = "Position Error Limit";
inline constexpr std::string_view kAccelerationLimit = "Acceleration Limit";
inline constexpr std::string_view kVelocity = "Velocity";
inline constexpr std::string_view kAcceleration = "Acceleration";
inline constexpr std::string_view kJerk = "Jerk";
inline constexpr std::string_view kMaxAcceleration = "Max Acceleration";
inline constexpr std::string_view kMachineCoord = "Machine Coord";
inline constexpr std::string_view kReferenceCoord = "Reference Coord";

inline constexpr std::string_view kToolRadiusCompensate = "Tool Radius Compensate";
inline constexpr std::string_view kToolLengthCompensate = "Tool Length Compensate";
inline constexpr std::string_view kCurrentNumber = "Current Number";

// "Axis 1" to "Axis 4".
inline std::string axisSection(int cardAxis) {
    return "Axis " + std::to_string(cardAxis);
}

} // namespace xytable_ini
