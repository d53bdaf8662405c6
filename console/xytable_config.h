// The operator program's copy of the XY table's settings from "XYTable.ini" in the program's
// directory: the card set-up for the table, the speeds, the diagonal map coefficients, the
// number of table axes and the gains and limits of the four card axes. Loaded once per run,
// when the XY-table window is created; afterwards only the parameter editor changes it.
#pragma once

#include "card_records.h"

#include "xytable_keys.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qxplatform {
struct IniValue;
}

namespace kelmor {

class Session;

// Section and key names of "XYTable.ini", as the NC library has them.
namespace xytable_ini = ::xytable_ini;

inline constexpr int kXYTableAxisCount = 4;
inline constexpr std::int32_t kTwoTableAxes = 2;   // X, Y
inline constexpr std::int32_t kThreeTableAxes = 3; // X, Y, Z

// One card axis of the table; the defaults are those of an absent key.
struct TXYTableAxisRec {
    std::uint16_t Kp = 20;
    std::uint16_t Ki = 0;
    std::uint16_t Kd = 0;
    std::uint16_t Kaff = 0; // acceleration feed-forward
    std::uint16_t Kvff = 0; // velocity feed-forward
    std::int32_t ILmt = 32767;
    std::int32_t MtrLmt = 32767;
    std::int32_t MtrBias = 0;
    std::int32_t PosErr = 32767;
    double AccLmt = 0.08;
    double Equivalent = 0.0; // the map offset of card axes 1 and 2 when the editor sends
};

struct TXYTableConfig {
    std::uint8_t LimitSense = 0;
    std::uint8_t EncoderSense = 0;
    double ServoCycle = 200.0;           // microseconds
    std::uint8_t CardType = kCardTypeRA; // 1 "QX820-RA" (servo) .. 4 "QX820-RD"
    std::int32_t Address = 768;
    std::int32_t Irq = 0;
    double RapidSpeed = 2000.0; // mm per minute
    double CutSpeed = 1000.0;   // mm per minute
    // Pulses per mm of X, Y, Z, A: the diagonal of the axis map.
    double MapA = 50.0;
    double MapB = 50.0;
    double MapC = 50.0;
    double MapD = 50.0;
    std::int32_t TableAxes = kTwoTableAxes;
    // The card axis that carries X, Y, Z and A ("Map Axes"), as the NC library reads it.
    std::array<int, kXYTableAxisCount> TableCardAxes{1, 2, 3, 4};
    std::array<TXYTableAxisRec, kXYTableAxisCount> Axes{};

    // Card axis 1..4.
    TXYTableAxisRec& axis(int cardAxis) { return Axes[static_cast<std::size_t>(cardAxis - 1)]; }
    const TXYTableAxisRec& axis(int cardAxis) const {
        return Axes[static_cast<std::size_t>(cardAxis - 1)];
    }
};

// The file in the settings directory (Session::IniDir).
QString xyTableIniPath(const Session& session);

// A settings directory without "XYTable.ini" gets the starter file the program carries (a
// table of X, Y and Z on card axes 1 to 3), so that a first start can open the XY-table window;
// the table's geometry keys are written by nobody else. An existing file without the table's
// map ("[Map Axes]"; one a host left with only a reference point, say) gets the starter's
// sections it lacks, whole, and keeps the sections it has; a file with a map is left alone.
// False when the file could not be written.
bool CreateStarterXYTableIni(const Session& session);

// Fills session.XYTableConfig from "XYTable.ini": a missing file, key or value that does not
// convert gives the default; integers keep the low bits of their field's width; "TableAxes"
// other than 2 or 3 reads as 2. A card type other than 1 to 4 shows a warning and becomes 1;
// loading goes on. The window-state flags of the table window are the caller's to clear.
void LoadXYTableConfig(Session& session);

// Reads the card axes of the table axes ("Map Axes") into session.XYTableConfig again, as the
// NC library's QXInit reads them on every showing of the table window.
void LoadXYTableMap(Session& session);

// The values the parameter editor writes, in its order: the senses, the servo cycle, card type,
// address and interrupt line, the four diagonal map coefficients, then per card axis its gains
// and limits. Integers in decimal; the servo cycle, the coefficients, the gains Kp, Ki, Kd and
// the feed-forwards, and the acceleration limits in the general real form. The speeds, the
// number of table axes and the equivalents are not written.
std::vector<qxplatform::IniValue> editorIniValues(const TXYTableConfig& config);

// Writes those values into "XYTable.ini" in one replacement of the file, keeping every other
// key; false, with the file as it was, when it cannot be written.
bool WriteXYTableIni(const Session& session, const TXYTableConfig& config);

// The NC library's refusal of the table that "XYTable.ini" now holds when, for a table axis
// (X, Y, and Z with three table axes) on the card axis "Map Axes" names, that card axis's
// "Equivalent" and its coefficient for the table axis disagree (xytable_scales.h): the text
// of its error 23, which names both keys. None when they agree, or when either is missing or
// not a number (the library names those in its own words when the table window opens).
std::optional<std::string> xyTableScalesDisagreement(const Session& session);

} // namespace kelmor
