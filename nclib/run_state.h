// The library's one process-wide run state: settings read from "XYTable.ini", the block list,
// the modal state of the executor, positions and the last error.
#pragma once

#include "block_store.h"
#include "palvane.h"
#include "prog.h"
#include "xytable_keys.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace palvane {

inline constexpr std::string_view kIniFileName = xytable_ini::kFileName;
inline constexpr const char* kBlocksFileName = "Blocks.txt";
// The caption of the library's message boxes.
inline constexpr const char* kLibraryCaption = "Palvane";

// Indexes of the table axes in the four-element position and map arrays.
enum TableAxis : int { kAxisX = 0, kAxisY = 1, kAxisZ = 2, kAxisA = 3 };
inline constexpr int kTableAxisCount = 4;
inline constexpr int kCardAxisCount = 4;

// RunMode values.
enum RunModeValue : std::uint8_t {
    kRunLoad = 1,
    kRunNormal = 2,
    kRunSimulation = 3,
    kRunDry = 4,
};

// "No motion code" of ModalMotion and CurrentG.
inline constexpr std::uint16_t kNoMotionCode = 1000;
// CompState while cutter compensation is off.
inline constexpr std::uint8_t kCompensationOff = 4;

// The map of one card axis: coefficients of X, Y, Z, A in pulses per user unit and the
// offset in pulses.
struct TAxisMapData {
    double x = 0.0, y = 0.0, z = 0.0, a = 0.0, offset = 0.0;
};

// The next motion handed to the card.
struct TMotionRequest {
    std::int32_t kind = 0; // 1 line, 2 arc
    double targetX = 0.0, targetY = 0.0, targetZ = 0.0;
    std::uint8_t plane = 0; // 0 XY, 1 ZX, 2 YZ
    double centreA = 0.0, centreB = 0.0;
    std::int32_t direction = 0; // card convention: -1 G02, +1 G03
};

using Position = std::array<double, kTableAxisCount>;

struct NCRunState {
    std::string IniFileName{kIniFileName};
    std::string BlocksFileName = kBlocksFileName;
    std::uint8_t BlocksFileFree = 1;

    std::uint8_t ErrorCode = 0;
    std::int32_t ErrorLine = 0;
    // The text of the last error when it says more than its code's text (which axis stopped,
    // why a file cannot be read); a static text of the library, or null.
    const char* ErrorText = nullptr;
    std::int32_t LineNo = 0;

    // The memory of the block list.
    BlockStore Blocks;
    PSourceLine FirstNode = nullptr;
    PSourceLine CurrentNode = nullptr;
    PSourceLine LastNode = nullptr;
    std::uint8_t ListEnd = 0;
    std::int32_t ContourCount = 0;
    // The contour length of each G71/G72 node, as the list builder found it: every cycle of a
    // program takes its own contour, not that of the last cycle parsed.
    std::unordered_map<const TSourceLine*, std::int32_t> CycleContourCounts;

    std::uint8_t RunMode = 0;
    std::uint8_t Incremental = 0;
    std::uint8_t PerRev = 0;
    std::uint8_t Metric = 1;
    std::uint8_t Plane = 0;
    std::uint16_t ModalMotion = kNoMotionCode;
    double ModalFeed = 0.0;
    std::uint16_t CurrentG = 0;
    std::uint8_t HandlerRole = 0;
    std::uint8_t ProgramEnd = 0;

    std::uint8_t CompState = kCompensationOff;
    std::int32_t CompSide = 0;
    double ToolRadius = 0.0;
    TCompInput CompInput{};
    TCompResult CompResult{};
    TMotionRequest MotionRequest{};

    Position CurrentPos{};
    Position PreviousPos{};
    Position LastEnd{};
    Position ReferencePoint{};
    std::array<double, 3> G28ViaPoint{};
    std::uint8_t G28ViaPointSet = 0;
    std::array<double, 3> ArcCenter{};
    std::array<double, 3> CardTarget{};
    std::int16_t CardDir = 0;
    std::uint8_t SamePoint = 0;
    std::int16_t SegmentCounter = 0;
    std::array<double, 3> CoordZoomFactors{1.0, 1.0, 1.0};

    std::int32_t TableAxes = 0;
    // Card axis (1 to 4) carrying table axis X, Y, Z, A; indexed by TableAxis.
    std::array<std::int16_t, kTableAxisCount> TableAxisMap{};
    // User units per pulse of card axes 1 to 4; indexed by card axis - 1.
    std::array<double, kCardAxisCount> AxisEquivalent{};
    // Upper limits of the saved X, Y, Z coordinates; A stays 0.0.
    Position CoordinateLimit{};
    TAxisMapData AxisMapData{};
    // The map each card axis (1 to 4; indexed by card axis - 1) was last given and took, with
    // its offset as the card rounded it: where the card puts that axis for a point of the
    // table. None for an axis QXInit has not mapped since it set the axes up.
    std::array<std::optional<TAxisMapData>, kCardAxisCount> CardAxisMaps{};

    std::int32_t CardType = 0;
    std::uint16_t ServoCycle = 0;
    double RapidSpeed = 0.0;
    double CutSpeed = 0.0;
    double ZAxisSpeed = 0.0;
    double MotionAcc = 0.0;
    std::uint16_t ToolLengthNumber = 0;
    std::uint8_t Initialized = 0;
    // The text of error 23 while the last QXInit found a value of "XYTable.ini" the table
    // cannot work with (null otherwise): PreCompile refuses with it.
    const char* SettingsFault = nullptr;
    // Set when the host's message pump asked the library to give up (a quit, or a stop or
    // close of the operator); ends every wait until the next run or homing begins.
    bool QuitRequested = false;
    // The library has started the motion of the open coordinated list; it does not start it
    // again (a stop by the operator stays in force) until the list is opened anew.
    bool ListMotionStarted = false;
    // The path velocity the open list holds since it was opened (-1 none): a block at the
    // same speed adds no velocity item to the list.
    double ListPathSpeed = -1.0;
    // The last run ended (ReadCurrent returned 0) with its blocks handed to the card, which may
    // still stop that motion on an error; the next PreCompile or ReadCurrent that finds the
    // card at rest looks and reports such a stop.
    bool EndedRunUnchecked = false;
    // Log lines not yet appended to "Blocks.txt" (written whenever the library waits for the
    // card, reads the log or ends a run).
    std::string BlocksLogPending;
};

// The run state of this process.
NCRunState& runState();
// Back to the values the library has when it is loaded (frees the block list first).
void resetRunState();

// Frees every node of the block list and its text; no list is left.
void freeBlockList(NCRunState& state);

// Sets ErrorCode and ErrorLine; the error has its code's text.
void setError(NCRunState& state, std::uint8_t code, std::int32_t line);
// Sets ErrorCode and ErrorLine with a text of its own (static, owned by the library).
void setError(NCRunState& state, std::uint8_t code, std::int32_t line, const char* text);

// The card axis (1 to 4) carrying a table axis, or 0 when the map names none or an invalid one.
int mappedCardAxis(const NCRunState& state, int tableAxis);
// The pulse equivalent of a card axis (1 to 4), or 0.0 for any other number.
double equivalentOf(const NCRunState& state, int cardAxis);

} // namespace palvane
