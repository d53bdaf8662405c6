// Running a program through the block executor against the simulated card, and reading back
// the lines and arcs the card took into its coordinated list.
#pragma once

#include "table_run_fixture.h"

#include "block_executor.h"
#include "xytable_settings.h"

#include "cardsim/item_stream_parser.h"
#include "platform/ini_file.h"

#include <array>
#include <cmath>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace nctest {

// A line or arc as the card took it: its end on X, Y, Z and, for an arc, the centre in its
// plane's axes (lower axis first) and its sense.
struct CardSegment {
    bool arc = false;
    std::array<double, 3> end{};
    std::array<int, 2> planeAxes{0, 1};
    std::array<double, 2> centre{};
    bool counterClockwise = false;
};

inline std::ostream& operator<<(std::ostream& out, const CardSegment& s) {
    out << (s.arc ? "arc to (" : "line to (") << s.end[0] << ", " << s.end[1] << ", " << s.end[2]
        << ")";
    if (s.arc) {
        out << " about (" << s.centre[0] << ", " << s.centre[1] << ")"
            << (s.counterClockwise ? " ccw" : " cw");
    }
    return out;
}

inline CardSegment lineTo(double x, double y, double z = 0.0) {
    return CardSegment{false, {x, y, z}};
}

// Segments compared point by point: kind, end and, for arcs, plane, centre and sense.
inline void expectSegments(const std::vector<CardSegment>& got,
                           const std::vector<CardSegment>& want) {
    constexpr double kTolerance = 1e-6;
    ASSERT_EQ(got.size(), want.size()) << testing::PrintToString(got);
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("segment " + std::to_string(i) + ": " + testing::PrintToString(got[i]));
        ASSERT_EQ(got[i].arc, want[i].arc);
        for (std::size_t axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(got[i].end[axis], want[i].end[axis], kTolerance);
        }
        if (want[i].arc) {
            EXPECT_EQ(got[i].planeAxes, want[i].planeAxes);
            EXPECT_NEAR(got[i].centre[0], want[i].centre[0], kTolerance);
            EXPECT_NEAR(got[i].centre[1], want[i].centre[1], kTolerance);
            EXPECT_EQ(got[i].counterClockwise, want[i].counterClockwise);
        }
    }
}

// The confirmed commands since the log was last cleared, read as the card reads them; moves
// and everything else are left out, and each segment starts where the one before ended.
inline std::vector<CardSegment> cardSegments() {
    cardsim::ItemStreamParser parser;
    std::vector<CardSegment> segments;
    std::array<double, 3> point{};
    for (const auto& entry : cardsim::simulator().log().commands()) {
        if (entry.argWords != 2 || entry.replyWords != 1 || !entry.succeeded) {
            continue;
        }
        if (parser.take(entry.code, entry.argument) !=
            cardsim::ItemStreamParser::Outcome::Complete) {
            continue;
        }
        const cardsim::ParsedRequest& request = parser.request();
        CardSegment segment;
        segment.end = point;
        if (request.kind == cardsim::RequestKind::Line) {
            for (int axis = 0; axis < request.count && axis < 3; ++axis) {
                segment.end[static_cast<std::size_t>(axis)] =
                    request.reals[static_cast<std::size_t>(axis) + 1];
            }
        } else if (request.kind == cardsim::RequestKind::Arc) {
            segment.arc = true;
            switch (request.code) {
            case 100: segment.planeAxes = {1, 2}; break; // YZ
            case 101: segment.planeAxes = {0, 2}; break; // ZX
            default: segment.planeAxes = {0, 1}; break;
            }
            segment.counterClockwise = request.reals[0] > 0.0;
            segment.end[static_cast<std::size_t>(segment.planeAxes[0])] = request.reals[1];
            segment.centre[0] = request.reals[2];
            segment.end[static_cast<std::size_t>(segment.planeAxes[1])] = request.reals[3];
            segment.centre[1] = request.reals[4];
        } else {
            if (request.kind == cardsim::RequestKind::Move) {
                for (int axis = 0; axis < request.count && axis < 3; ++axis) {
                    point[static_cast<std::size_t>(axis)] =
                        request.reals[static_cast<std::size_t>(axis)];
                }
            }
            continue;
        }
        point = segment.end;
        segments.push_back(segment);
    }
    return segments;
}

// A run on the table of TableRunTest with cutter radii 1 (D1), 0.5 (D2) and 3 (D3), the blocks
// executed one call at a time, and the card's list read back from the request log.
class NcRunTest : public TableRunTest {
protected:
    void SetUp() override {
        TableRunTest::SetUp();
        qxplatform::IniFile settings(iniPath());
        for (const auto& [number, radius] : {std::pair{"1", 1.0}, {"2", 0.5}, {"3", 3.0}}) {
            settings.writeFloat("Tool Radius Compensate", number, radius);
        }
    }

    std::string iniPath() const { return dir.file("XYTable.ini"); }

    // Compiles the program and prepares a normal run; the request log starts after that.
    void load(std::string_view program) {
        prepare(program, palvane::kRunNormal);
        log().clear();
    }

    // A further run in the same test, once the table has come to rest where the last one left
    // it.
    void startAfresh() {
        runCardToRest();
        FreeNodes();
    }

    // Executes one block: 1 more follow, 0 the run ended, -1 an error.
    std::int16_t step() { return ReadCurrent(0); }

    // Executes blocks until the run ends or fails; the last result.
    std::int16_t run() { return runProgram().back(); }
};

} // namespace nctest
