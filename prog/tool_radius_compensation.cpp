// Cutter-radius compensation: the tool path that keeps the tool's edge on the programmed path.
//
// Each call offsets one programmed element (segment 1) by the tool radius to the side asked
// for and ends it where it meets the offset of the next element (segment 2):
// - a tangent join ends at the common offset point;
// - an inside corner ends at the crossing of the two offset elements;
// - an outside corner ends at the offset of segment 1's end and goes round the corner on an
//   arc of the tool radius about the programmed corner (a reversal is a half circle);
// - the start block is a line from the uncompensated tool position to that same corner
//   point, and the block before the cancel ends perpendicular to its own end.
// The result's segments start at the tool position. Only the start block's segment 1 start is
// used (the uncompensated tool position); after it the tool position and the programmed start
// of segment 1 are the ends of the previous call's result and segment 1, remembered here, as
// the caller does not give an arc block's start. Arcs keep their centre and direction and change
// their radius by the tool radius; an arc that the tool cannot follow (its offset radius vanishes)
// and an element that the offsets of its corners overlap (the tool does not fit) give no segment.
#include "plane_geometry.h"
#include "prog.h"

#include <numbers>
#include <optional>
#include <utility>

namespace {

using prog::Circle;
using prog::kLengthTolerance;
using prog::Line;
using prog::Vec;

constexpr int32_t kLineKind = 1;
constexpr int32_t kArcKind = 2;
constexpr int32_t kPhaseCancel = 0;
constexpr int32_t kPhaseStart = 1;

// Joins whose directions differ by less than this (in radians) are tangent.
constexpr double kTangentTolerance = 1e-9;
// Outside corners whose two offset points lie closer than this are joined by a line: the
// chord of so short a corner arc lies within rounding of the arc, and the card takes a line
// of any length but refuses an arc on a vanishing chord.
constexpr double kShortestCornerArc = 1e-4;

// A programmed element in the plane. Arcs turn counter-clockwise for ccw +1 (G03) and
// clockwise for -1 (G02); the card's arc direction uses the same values.
struct Element {
    int32_t kind = kLineKind;
    Vec start, end, centre;
    int ccw = +1;

    bool isArc() const { return kind == kArcKind; }
};

// What the next call needs of the path so far.
struct PathMemory {
    bool valid = false;
    Vec programmedEnd; // the programmed end of the last segment 1: the next one's start
    Vec lastDirection; // its direction at the end, for elements without length in the plane
    Vec toolEnd;       // where the last result left the tool
};

PathMemory pathMemory;

// The unit direction of travel of an element at one of its points (zero for a line without
// length).
Vec directionAt(const Element& element, Vec at) {
    if (!element.isArc()) {
        return prog::unit(element.end - element.start);
    }
    return element.ccw * prog::unit(prog::leftOf(at - element.centre));
}

// The radius of an arc's offset at its end: the tool's side of an arc lies towards the centre
// when the arc turns towards that side.
double offsetRadius(const Element& arc, int side, double toolRadius) {
    return prog::length(arc.end - arc.centre) - side * arc.ccw * toolRadius;
}

// The angle swept from one point to another about a centre in a direction, in [0, 2 pi).
double sweep(Vec centre, Vec from, Vec to, int ccw) {
    const Vec p = from - centre;
    const Vec q = to - centre;
    double angle = std::atan2(prog::cross(p, q), prog::dot(p, q)) * ccw;
    if (angle < 0.0) {
        angle += 2.0 * std::numbers::pi;
    }
    return angle;
}

// Collects the result segments, leaving out those that would not move the tool.
class ResultBuilder {
public:
    explicit ResultBuilder(Vec tool) : tool_(tool) {}

    void line(Vec end) { add(kLineKind, end, Vec{}, 0); }
    void arc(Vec end, Vec centre, int ccw) { add(kArcKind, end, centre, ccw); }
    // An element's own offset up to a point of its offset path.
    void along(const Element& element, Vec end) {
        if (element.isArc()) {
            arc(end, element.centre, element.ccw);
        } else {
            line(end);
        }
    }

    // The result; a block whose offset does not move the tool in the plane still gives one
    // line, to where the tool stands, so that the block's other axes move.
    TCompResult finish() {
        if (result_.count == 0) {
            store(kLineKind, tool_, Vec{}, 0);
        }
        pathMemory.toolEnd = tool_;
        return result_;
    }

private:
    void add(int32_t kind, Vec end, Vec centre, int ccw) {
        if (prog::nearlySame(end, tool_) || result_.count == 2) {
            return;
        }
        store(kind, end, centre, ccw);
        tool_ = end;
    }

    void store(int32_t kind, Vec end, Vec centre, int ccw) {
        const bool first = result_.count == 0;
        (first ? result_.kind1 : result_.kind2) = kind;
        (first ? result_.endA1 : result_.endA2) = end.a;
        (first ? result_.endB1 : result_.endB2) = end.b;
        (first ? result_.centreA1 : result_.centreA2) = centre.a;
        (first ? result_.centreB1 : result_.centreB2) = centre.b;
        (first ? result_.dir1 : result_.dir2) = ccw;
        ++result_.count;
    }

    Vec tool_;
    TCompResult result_{};
};

// The sense in which the path turns at the corner: positive to the left, negative to the
// right, zero for a tangent join or a reversal onto itself. At a reversal the elements leave
// the corner in one direction and their curvatures decide on which side the path returns.
double turnAtCorner(const Element& first, Vec firstDirection, const Element& second,
                    Vec secondDirection) {
    const double turn = prog::cross(firstDirection, secondDirection);
    if (std::fabs(turn) >= kTangentTolerance || prog::dot(firstDirection, secondDirection) > 0.0) {
        return turn;
    }
    const auto curvature = [corner = first.end](const Element& element) {
        return element.isArc() ? element.ccw / prog::length(corner - element.centre) : 0.0;
    };
    const double curvatureSum = curvature(first) + curvature(second);
    return std::fabs(curvatureSum) < kTangentTolerance ? 0.0 : -curvatureSum;
}

// The crossing of the offsets of segment 1 (ending at the corner) and segment 2 (starting
// there) on the inner side of the corner; none when they do not meet.
std::optional<Vec> crossingOfOffsets(const Element& first, Vec firstOffsetEnd, Vec firstDirection,
                                     const Element& second, Vec secondOffsetStart,
                                     Vec secondDirection, int side, double toolRadius) {
    // The crossing lies on the bisector of the corner, into the turn.
    const Vec inward = first.end + toolRadius * prog::unit(secondDirection - firstDirection);
    const auto asCircle = [&](const Element& arc) {
        return Circle{arc.centre, offsetRadius(arc, side, toolRadius)};
    };
    const Line firstLine{firstOffsetEnd, firstDirection};
    const Line secondLine{secondOffsetStart, secondDirection};
    if (second.isArc() && asCircle(second).radius <= kLengthTolerance) {
        return std::nullopt;
    }
    std::optional<std::pair<Vec, Vec>> crossings;
    if (!first.isArc() && !second.isArc()) {
        return prog::intersect(firstLine, secondLine);
    }
    if (!first.isArc()) {
        crossings = prog::intersect(firstLine, asCircle(second));
    } else if (!second.isArc()) {
        crossings = prog::intersect(secondLine, asCircle(first));
    } else {
        crossings = prog::intersect(asCircle(first), asCircle(second));
    }
    if (!crossings) {
        return std::nullopt;
    }
    return prog::nearerTo(inward, *crossings);
}

// True when the offset of segment 1 would run backwards from the tool to its end: the offsets
// of its two corners overlap, the tool does not fit.
bool offsetRunsBackwards(const Element& first, Vec tool, Vec end, Vec direction) {
    if (prog::nearlySame(tool, end) || prog::nearlySame(first.start, first.end)) {
        return false; // an element without length has no extent to overlap
    }
    if (!first.isArc()) {
        return prog::dot(end - tool, direction) < -kLengthTolerance;
    }
    const double programmed = sweep(first.centre, first.start, first.end, first.ccw);
    const double offset = sweep(first.centre, tool, end, first.ccw);
    return offset > programmed + kTangentTolerance;
}

Element segmentOne(const TCompInput& input, Vec programmedStart) {
    return Element{input.kind1, programmedStart, Vec{input.endA1, input.endB1},
                   Vec{input.centreA1, input.centreB1}, input.dir1 > 0 ? -1 : +1};
}

Element segmentTwo(const TCompInput& input, Vec start) {
    return Element{input.kind2 == kArcKind ? kArcKind : kLineKind, start,
                   Vec{input.endA2, input.endB2}, Vec{input.centreA2, input.centreB2},
                   input.dir2 > 0 ? -1 : +1};
}

} // namespace

extern "C" {

PROG_API TCompResult TrComp(TCompInput Input) {
    const bool starting = Input.phase == kPhaseStart || !pathMemory.valid;
    const Vec tool = starting ? Vec{Input.startA1, Input.startB1} : pathMemory.toolEnd;
    const Element first = segmentOne(Input, starting ? tool : pathMemory.programmedEnd);
    const Element second = segmentTwo(Input, first.end);
    const int side = Input.side > 0 ? +1 : (Input.side < 0 ? -1 : 0);
    const double radius = Input.toolRadius;

    // An element without length in the plane keeps the direction the path had.
    Vec firstDirection = directionAt(first, first.end);
    Vec secondDirection = directionAt(second, second.start);
    if (prog::length(firstDirection) == 0.0) {
        firstDirection = !starting ? pathMemory.lastDirection : secondDirection;
    }
    if (prog::length(secondDirection) == 0.0) {
        secondDirection = firstDirection;
    }
    pathMemory = PathMemory{true, first.end, firstDirection, tool};

    if ((first.kind != kLineKind && first.kind != kArcKind) ||
        (first.isArc() && offsetRadius(first, side, radius) <= kLengthTolerance)) {
        return TCompResult{};
    }

    const Vec corner = first.end;
    const Vec firstOffsetEnd = corner + side * radius * prog::leftOf(firstDirection);
    const Vec secondOffsetStart = corner + side * radius * prog::leftOf(secondDirection);
    ResultBuilder result(tool);
    if (Input.phase == kPhaseCancel) {
        if (!starting && offsetRunsBackwards(first, tool, firstOffsetEnd, firstDirection)) {
            return TCompResult{};
        }
        result.along(first, firstOffsetEnd);
        return result.finish();
    }

    const double turn = turnAtCorner(first, firstDirection, second, secondDirection);
    const bool tangent =
        std::fabs(turn) < kTangentTolerance && prog::dot(firstDirection, secondDirection) > 0.0;
    // A reversal onto itself goes round the end like an outside corner.
    const bool inside = !tangent && side * turn > kTangentTolerance;
    if (tangent) {
        result.along(first, firstOffsetEnd);
    } else if (inside) {
        const std::optional<Vec> crossing =
            crossingOfOffsets(first, firstOffsetEnd, firstDirection, second, secondOffsetStart,
                              secondDirection, side, radius);
        if (!crossing) {
            // Offsets that only nearly meet: step across between them.
            result.along(first, firstOffsetEnd);
            result.line(secondOffsetStart);
        } else if (!starting && offsetRunsBackwards(first, tool, *crossing, firstDirection)) {
            return TCompResult{};
        } else {
            result.along(first, *crossing);
        }
    } else {
        result.along(first, firstOffsetEnd);
        if (prog::length(secondOffsetStart - firstOffsetEnd) < kShortestCornerArc) {
            result.line(secondOffsetStart);
        } else {
            // Round the corner in the sense of the turn; a reversal turns away from the side.
            const int cornerCcw =
                turn > kTangentTolerance ? +1 : (turn < -kTangentTolerance ? -1 : -side);
            result.arc(secondOffsetStart, corner, cornerCcw);
        }
    }
    return result.finish();
}

} // extern "C"
