// Cutter-radius offsets: whole compensated paths run through TrComp as the executor calls it
// (start block, running blocks, the block before the cancel), each checked segment by segment.
#include "prog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr double kTolerance = 1e-6;
constexpr int kLine = 1;
constexpr int kArc = 2;
constexpr int kG02 = +1; // program direction of a clockwise arc
constexpr int kG03 = -1;
constexpr int kCw = -1; // card direction of the result's arcs
constexpr int kCcw = +1;
constexpr int kLeft = +1;  // G41
constexpr int kRight = -1; // G42

struct Point {
    double a = 0.0, b = 0.0;
};

// A programmed block in the plane: a line to its end, or an arc about a centre.
struct Block {
    int kind;
    Point end;
    Point centre{};
    int dir = 0; // kG02 or kG03
};

Block line(double a, double b) {
    return Block{kLine, {a, b}};
}
Block arc(int dir, double a, double b, double centreA, double centreB) {
    return Block{kArc, {a, b}, {centreA, centreB}, dir};
}

// One result segment; count 0 stands for a call that gave no segment.
struct Segment {
    int kind;
    Point end;
    Point centre{};
    int dir = 0;
};

Segment toLine(double a, double b) {
    return Segment{kLine, {a, b}};
}
Segment toArc(double a, double b, double centreA, double centreB, int dir) {
    return Segment{kArc, {a, b}, {centreA, centreB}, dir};
}
const Segment kNoSegment{0, {}};

double distance(Point p, Point q) {
    return std::hypot(p.a - q.a, p.b - q.b);
}

// Runs a compensated program: the first block starts compensation, the last is the block
// before the cancel, whose look-ahead is a line to cancelEnd. Stops at a call without
// segments. Every arc returned must run from the tool position to its end about its centre.
std::vector<Segment> compensate(Point start, const std::vector<Block>& blocks, Point cancelEnd,
                                int side, double radius) {
    std::vector<Segment> path;
    Point tool = start;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const Block& first = blocks[i];
        const Block second = i + 1 < blocks.size() ? blocks[i + 1] : Block{kLine, cancelEnd};
        TCompInput input{};
        input.kind1 = first.kind;
        input.startA1 = tool.a;
        input.startB1 = tool.b;
        input.endA1 = first.end.a;
        input.endB1 = first.end.b;
        input.centreA1 = first.centre.a;
        input.centreB1 = first.centre.b;
        input.dir1 = first.dir;
        input.kind2 = second.kind;
        input.endA2 = second.end.a;
        input.endB2 = second.end.b;
        input.centreA2 = second.centre.a;
        input.centreB2 = second.centre.b;
        input.dir2 = second.dir;
        input.toolRadius = radius;
        input.side = side;
        input.phase = i == 0 ? 1 : (i + 1 == blocks.size() ? 0 : 2);
        const TCompResult result = TrComp(input);
        if (result.count == 0) {
            path.push_back(kNoSegment);
            return path;
        }
        EXPECT_LE(result.count, 2);
        for (int k = 0; k < result.count; ++k) {
            const Segment segment = k == 0 ? Segment{result.kind1,
                                                     {result.endA1, result.endB1},
                                                     {result.centreA1, result.centreB1},
                                                     result.dir1}
                                           : Segment{result.kind2,
                                                     {result.endA2, result.endB2},
                                                     {result.centreA2, result.centreB2},
                                                     result.dir2};
            if (segment.kind == kArc) {
                EXPECT_NEAR(distance(tool, segment.centre), distance(segment.end, segment.centre),
                            kTolerance)
                    << "arc " << path.size() << " does not run about its centre";
            }
            path.push_back(segment);
            tool = segment.end;
        }
    }
    return path;
}

struct CompensationCase {
    std::string name;
    int side;
    double radius;
    Point start;
    std::vector<Block> blocks;
    Point cancelEnd;
    std::vector<Segment> expected;
};

const double kRoot35 = std::sqrt(35.0);
const double kRoot11 = std::sqrt(11.0);

// A counter-clockwise 10 x 10 square from the origin, traced once and along its first side
// again, so that every corner is compensated.
const std::vector<Block> kSquare = {line(10, 0), line(10, 10), line(0, 10), line(0, 0),
                                    line(10, 0)};

std::vector<CompensationCase> cases() {
    return {
        {"SquareLeftInside",
         kLeft,
         1.0,
         {0, 0},
         kSquare,
         {10, -5},
         {toLine(9, 1), toLine(9, 9), toLine(1, 9), toLine(1, 1), toLine(10, 1)}},
        {"SquareRightOutside",
         kRight,
         1.0,
         {0, 0},
         kSquare,
         {10, -5},
         {toLine(10, -1), toArc(11, 0, 10, 0, kCcw), toLine(11, 10), toArc(10, 11, 10, 10, kCcw),
          toLine(0, 11), toArc(-1, 10, 0, 10, kCcw), toLine(-1, 0), toArc(0, -1, 0, 0, kCcw),
          toLine(10, -1)}},
        {"SquareWithoutRadius",
         kLeft,
         0.0,
         {0, 0},
         kSquare,
         {10, -5},
         {toLine(10, 0), toLine(10, 10), toLine(0, 10), toLine(0, 0), toLine(10, 0)}},
        {"CounterClockwiseCircleLeft",
         kLeft,
         1.0,
         {10, -10},
         {line(10, 0), arc(kG03, -10, 0, 0, 0), arc(kG03, 10, 0, 0, 0)},
         {10, -10},
         {toLine(9, 0), toArc(-9, 0, 0, 0, kCcw), toArc(9, 0, 0, 0, kCcw)}},
        {"CounterClockwiseCircleRight",
         kRight,
         1.0,
         {10, -10},
         {line(10, 0), arc(kG03, -10, 0, 0, 0), arc(kG03, 10, 0, 0, 0)},
         {10, -10},
         {toLine(11, 0), toArc(-11, 0, 0, 0, kCcw), toArc(11, 0, 0, 0, kCcw)}},
        {"ClockwiseCircleLeft",
         kLeft,
         1.0,
         {10, 10},
         {line(10, 0), arc(kG02, -10, 0, 0, 0), arc(kG02, 10, 0, 0, 0)},
         {10, 10},
         {toLine(11, 0), toArc(-11, 0, 0, 0, kCw), toArc(11, 0, 0, 0, kCw)}},
        {"CollinearJoin",
         kLeft,
         2.0,
         {0, 0},
         {line(5, 0), line(10, 0)},
         {10, -5},
         {toLine(5, 2), toLine(10, 2)}},
        {"TangentLineArcLine",
         kRight,
         1.0,
         {0, 0},
         {line(10, 0), arc(kG03, 12, 2, 10, 2), line(12, 10)},
         {12, 15},
         {toLine(10, -1), toArc(13, 2, 10, 2, kCcw), toLine(13, 10)}},
        {"InsideLineToArc",
         kRight,
         1.0,
         {0, 0},
         {line(10, 0), arc(kG03, 20, 0, 15, 0)},
         {25, 0},
         {toLine(15 - kRoot35, -1), toArc(21, 0, 15, 0, kCcw)}},
        {"InsideCuspBetweenArcs",
         kLeft,
         1.0,
         {-5, 0},
         {line(0, 0), arc(kG02, 10, 0, 5, 0), arc(kG02, 20, 0, 15, 0)},
         {25, 0},
         {toLine(5 - kRoot35, 1), toArc(10, kRoot11, 5, 0, kCw), toArc(21, 0, 15, 0, kCw)}},
        {"OutsideCuspBetweenArcs",
         kRight,
         1.0,
         {-5, 0},
         {line(0, 0), arc(kG02, 10, 0, 5, 0), arc(kG02, 20, 0, 15, 0)},
         {25, 0},
         {toLine(0, -1), toArc(1, 0, 0, 0, kCcw), toArc(9, 0, 5, 0, kCw), toArc(11, 0, 10, 0, kCcw),
          toArc(19, 0, 15, 0, kCw)}},
        {"ReversalOfLines",
         kLeft,
         1.0,
         {0, 0},
         {line(10, 0), line(0, 0)},
         {0, -5},
         {toLine(10, 1), toArc(10, -1, 10, 0, kCw), toLine(0, -1)}},
        {"ReversalOfLinesRight",
         kRight,
         1.0,
         {0, 0},
         {line(10, 0), line(0, 0)},
         {0, -5},
         {toLine(10, -1), toArc(10, 1, 10, 0, kCcw), toLine(0, 1)}},
        {"ArcSmallerThanRadius",
         kLeft,
         3.0,
         {0, 0},
         {line(10, 0), arc(kG03, 12, 2, 10, 2), line(12, 10)},
         {12, 15},
         {toLine(10, 3), kNoSegment}},
        {"ArcOfTheRadius",
         kLeft,
         2.0,
         {0, 0},
         {line(10, 0), arc(kG03, 12, 2, 10, 2), line(12, 10)},
         {12, 15},
         {toLine(10, 2), kNoSegment}},
        {"SlotNarrowerThanTool",
         kLeft,
         2.0,
         {0, 0},
         {line(10, 0), line(10, 1), line(0, 1)},
         {0, 5},
         {toLine(8, 2), kNoSegment}},
    };
}

// A case shows as its name in test listings.
void PrintTo(const CompensationCase& c, std::ostream* out) {
    *out << c.name;
}

class CompensatedPath : public testing::TestWithParam<CompensationCase> {};

TEST_P(CompensatedPath, EndsOnTheOffsetPath) {
    const CompensationCase& c = GetParam();
    const std::vector<Segment> path = compensate(c.start, c.blocks, c.cancelEnd, c.side, c.radius);
    ASSERT_EQ(path.size(), c.expected.size());
    for (size_t i = 0; i < path.size(); ++i) {
        const Segment& got = path[i];
        const Segment& want = c.expected[i];
        SCOPED_TRACE("segment " + std::to_string(i));
        ASSERT_EQ(got.kind, want.kind);
        EXPECT_NEAR(got.end.a, want.end.a, kTolerance);
        EXPECT_NEAR(got.end.b, want.end.b, kTolerance);
        if (want.kind == kArc) {
            EXPECT_NEAR(got.centre.a, want.centre.a, kTolerance);
            EXPECT_NEAR(got.centre.b, want.centre.b, kTolerance);
            EXPECT_EQ(got.dir, want.dir);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Corners, CompensatedPath, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<CompensationCase>& info) {
                             return info.param.name;
                         });

// The start of a path forgets the path before it: a second run gives the same segments.
TEST(ToolRadiusCompensation, StartForgetsTheEarlierPath) {
    const std::vector<Segment> first = compensate({0, 0}, kSquare, {10, -5}, kRight, 1.0);
    compensate({50, 50}, {line(60, 50), arc(kG02, 70, 50, 65, 50)}, {70, 40}, kLeft, 2.0);
    const std::vector<Segment> again = compensate({0, 0}, kSquare, {10, -5}, kRight, 1.0);
    ASSERT_EQ(first.size(), again.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_NEAR(first[i].end.a, again[i].end.a, kTolerance);
        EXPECT_NEAR(first[i].end.b, again[i].end.b, kTolerance);
    }
}

// A block that does not move in the plane (a plunge along the third axis) keeps the tool where
// it stands and the corner after it is still taken from the path's direction.
TEST(ToolRadiusCompensation, BlockWithoutPlaneMotionKeepsTheCorner) {
    const std::vector<Segment> path =
        compensate({0, 0}, {line(10, 0), line(10, 0), line(10, 10)}, {5, 10}, kLeft, 1.0);
    ASSERT_EQ(path.size(), 3u);
    EXPECT_EQ(path[0].kind, kLine); // to the perpendicular end, the next block has no direction
    EXPECT_NEAR(path[0].end.a, 10.0, kTolerance);
    EXPECT_NEAR(path[0].end.b, 1.0, kTolerance);
    EXPECT_EQ(path[1].kind, kLine); // the plunge: inside corner, back to the crossing
    EXPECT_NEAR(path[1].end.a, 9.0, kTolerance);
    EXPECT_NEAR(path[1].end.b, 1.0, kTolerance);
    EXPECT_NEAR(path[2].end.a, 9.0, kTolerance);
    EXPECT_NEAR(path[2].end.b, 10.0, kTolerance);
}

} // namespace
