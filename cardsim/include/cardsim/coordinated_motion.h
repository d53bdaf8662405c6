// The card's coordinated motion: takes the item streams of segments, list commands and the
// map, position and limit blocks, keeps the axis maps, the coordinate point and the segment
// list, and runs lines, arcs and moves along the path each servo cycle, driving the axes that
// follow the coordinates.
#pragma once

#include "platform/card_status_bits.h"
#include "platform/export.h"

#include "coordinated_axes.h"
#include "firmware_module.h"
#include "item_stream_parser.h"
#include "path_interpolator.h"
#include "segment_list.h"

#include <array>
#include <memory>
#include <optional>

namespace cardsim {

class QXPLATFORM_API CoordinatedMotion final : public FirmwareModule {
public:
    explicit CoordinatedMotion(std::unique_ptr<CoordinatedAxes> axes);

    // Most commands are the next item of a request being read (a segment's reals, mostly):
    // such an item is this module's alone and is never refused at the start of a request.
    std::optional<bool> execute(std::uint16_t code, std::int32_t argument) override;
    std::optional<std::int32_t> query(std::uint16_t code, std::int32_t argument) override;
    // Moves the path on and hands the mapped axes their points before they run their cycle.
    void beforeAxesCycle() override;
    // After the axes' cycle: stops the path on an axis error when the automatic stop is on.
    void servoCycle() override;
    bool quiescent() const override;
    void reset() override;

    std::uint16_t statusWord() const;
    std::uint16_t commandStatusWord() const;
    const CoordinatePoint& profilePoint() const { return profilePoint_; }
    CoordinatePoint breakPoint() const;
    std::size_t bufferedSegments() const { return list_.size(); }

private:
    // Where a running segment came from.
    enum class Source { None, Immediate, List, Connection };
    struct AxisMap {
        bool mapped = false;
        std::array<double, 4> coefficients{};
        double offset = 0.0;
    };

    static bool isMine(std::uint16_t code);
    // An item that does not go on with the request being read: it may begin one of its own.
    std::optional<bool> beginRequest(std::uint16_t code, std::int32_t argument);
    bool refusesAtFirstItem(std::uint16_t code);
    // Whether an item the parser has taken stands: applies a request it completed.
    bool finishItem(ItemStreamParser::Outcome outcome);
    bool apply(const ParsedRequest& request);
    bool applyReal(const ParsedRequest& request);
    bool applyControl(std::uint16_t code);
    bool applySegment(const ParsedRequest& request);
    bool applyMap(const ParsedRequest& request);
    void applyPoint(const ParsedRequest& request);
    PathSegment buildSegment(const ParsedRequest& request, const CoordinatePoint& start);
    CoordinatePoint nextListStart();
    bool motionActive() const { return source_ != Source::None; }
    bool listPending() const { return heldSegment_.has_value() || !list_.empty(); }
    void startMotion();
    void beginList();
    void continueList();
    void stopMotion(bool abrupt);
    void runSegment(Source source, const PathSegment& segment);
    void afterStep();
    void finishSegment();
    void holdStoppedSegment();
    void checkAccelerationLimits(const PathSegment& segment);
    void takeBackHeldAxes();
    bool anyAxisError() const;
    void checkAxes();
    void driveAxes();
    // Bit n set when axis n has a map.
    unsigned mappedAxes() const;

    std::unique_ptr<CoordinatedAxes> axes_;
    ItemStreamParser parser_;
    SegmentList list_;
    PathInterpolator interpolator_;
    Source source_ = Source::None;
    // A list segment a stop broke off, to be finished when the motion starts again.
    std::optional<PathInterpolator> heldSegment_;
    std::array<AxisMap, 4> maps_{};
    CoordinatePoint profilePoint_{};
    CoordinatePoint breakPoint_{};
    CoordinatePoint listEndPoint_{};
    std::array<double, 4> coordinateLimits_{};
    double pathVelocity_ = 0.0;
    double pathAcceleration_ = 0.0;
    bool listInputOpen_ = false;
    bool listStarted_ = false;
    bool stopRequested_ = false;
    bool autoStop_ = false;
    bool anyMap_ = false;
    bool segmentDone_ = false;
    bool commandError_ = false;
    bool accelerationAlarm_ = false;
    bool motionError_ = false;
    bool listFullRefusal_ = false;
    std::uint16_t nextSegmentNumber_ = 0;
    std::uint16_t currentSegmentNumber_ = 0;
};

} // namespace cardsim
