// The G and M codes of the program dialect, named once: the parser routes each G code into
// the block node's word by the rules below, the list builder acts on the M codes that shape
// the list, and the executor runs the codes by these names.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace palvane {

// The G codes that mean something to the library. Every other code up to kLargestGCode is
// accepted and moves nothing.
enum GCode : std::uint16_t {
    kG00Rapid = 0,
    kG01Line = 1,
    kG02ArcClockwise = 2,
    kG03ArcCounterClockwise = 3,
    kG04Dwell = 4, // accepted without coordinates; waits for nothing
    kG17PlaneXY = 17,
    kG18PlaneZX = 18,
    kG19PlaneYZ = 19,
    kG20Inch = 20,
    kG21Metric = 21,
    kG28ToReferencePoint = 28,
    kG29FromReferencePoint = 29,
    kG32Thread = 32, // accepted, moves nothing
    kG33Thread = 33,
    kG40CompensationCancel = 40,
    kG41CompensationLeft = 41,
    kG42CompensationRight = 42,
    kG70FirstTurningCycle = 70, // 70 to 79: the turning-cycle codes
    kG71RoughingAlongZ = 71,
    kG72RoughingAlongX = 72,
    kG74PeckAlongZ = 74,
    kG75PeckAlongX = 75,
    kG79LastTurningCycle = 79,
    kG90Absolute = 90,
    kG91Incremental = 91,
    kG92SetCoordinates = 92,
    kG94FeedPerMinute = 94,
    kG95FeedPerRevolution = 95,
};
inline constexpr std::uint16_t kLargestGCode = 99;

// The M codes that the library acts on; the others are accepted and do nothing.
enum MCode : std::uint16_t {
    kM02ProgramEnd = 2,
    kM30ProgramEnd = 30,
    kM98CallSubprogram = 98,
    kM99ReturnFromSubprogram = 99,
};
inline constexpr std::uint16_t kLargestMCode = 99;

// The word of the block node that holds a G code.
enum class GCodeWord : std::uint8_t { Other, Distance, FeedMode, Unit, Compensation, Plane };

// Two codes of one group contradict each other in a block. The codes of each mode word form a
// group; those of the other-G word form two, the motions that stay in force and the codes that
// act once. The codes accepted as meaning nothing belong to none.
enum class GCodeGroup : std::uint8_t { None, Mode, Motion, ActsOnce };

// What the parser and the executor know of one G code.
struct GCodeRule {
    GCodeWord word = GCodeWord::Other;
    // Given with coordinates, it stays in force for later blocks that carry coordinates but no
    // G code.
    bool modalMotion = false;
    // A block may carry it without coordinates (any other code needs them).
    bool standsWithoutCoordinates = false;
    GCodeGroup group = GCodeGroup::None;
};

inline constexpr std::array<GCodeRule, kLargestGCode + 1> kGCodeRules = [] {
    std::array<GCodeRule, kLargestGCode + 1> rules{};
    const auto word = [&rules](GCodeWord target, std::initializer_list<GCode> codes) {
        for (const GCode code : codes) {
            rules[code].word = target;
            rules[code].group = GCodeGroup::Mode;
        }
    };
    word(GCodeWord::Distance, {kG90Absolute, kG91Incremental});
    word(GCodeWord::FeedMode, {kG94FeedPerMinute, kG95FeedPerRevolution});
    word(GCodeWord::Unit, {kG20Inch, kG21Metric});
    word(GCodeWord::Compensation,
         {kG40CompensationCancel, kG41CompensationLeft, kG42CompensationRight});
    word(GCodeWord::Plane, {kG17PlaneXY, kG18PlaneZX, kG19PlaneYZ});

    for (const GCode code :
         {kG00Rapid, kG01Line, kG02ArcClockwise, kG03ArcCounterClockwise, kG32Thread, kG33Thread}) {
        rules[code].modalMotion = true;
    }
    for (std::size_t code = kG70FirstTurningCycle; code <= kG79LastTurningCycle; ++code) {
        rules[code].modalMotion = true;
    }
    for (GCodeRule& rule : rules) {
        if (rule.modalMotion) {
            rule.group = GCodeGroup::Motion;
        }
    }
    for (const GCode code :
         {kG04Dwell, kG28ToReferencePoint, kG29FromReferencePoint, kG92SetCoordinates}) {
        rules[code].group = GCodeGroup::ActsOnce;
    }

    for (const GCode code : {kG04Dwell, kG17PlaneXY, kG18PlaneZX, kG19PlaneYZ, kG20Inch, kG21Metric,
                             kG28ToReferencePoint, kG90Absolute, kG91Incremental, kG94FeedPerMinute,
                             kG95FeedPerRevolution}) {
        rules[code].standsWithoutCoordinates = true;
    }
    return rules;
}();

// The rule of a code; a code beyond the range (such as the executor's "no motion" value) has
// the rule of an unknown code.
constexpr GCodeRule gCodeRule(std::uint16_t code) {
    return code <= kLargestGCode ? kGCodeRules[code] : GCodeRule{};
}

// G41 and G42: cutter-radius compensation starts with this block.
constexpr bool isCompensationStart(std::uint16_t code) {
    return code == kG41CompensationLeft || code == kG42CompensationRight;
}

// The two arc codes.
constexpr bool isArcCode(std::uint16_t code) {
    return code == kG02ArcClockwise || code == kG03ArcCounterClockwise;
}

} // namespace palvane
