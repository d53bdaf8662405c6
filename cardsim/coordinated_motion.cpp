#include "coordinated_motion.h"

#include "dsp_real_words.h"

#include "platform/card_protocol.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace cardsim {

using namespace qxprotocol;

namespace {

constexpr double kDefaultPathVelocity = 1.0;
constexpr double kDefaultPathAcceleration = 0.01;
constexpr double kLargestCoordinateLimit = 16384.0;
constexpr double kNegligible = 1e-12;
constexpr std::uint16_t kLastSegmentNumber = 32767;
constexpr int kAxes = 4;

bool isSegmentHeader(std::uint16_t code) {
    return (code >= coord::kLineHeader2 && code <= coord::kArcHeaderZX) ||
           code == coord::kMoveHeader;
}

bool isAxisBlockCommand(std::uint16_t code) {
    return code == coord::kSetActualPosition || code == coord::kSynchronisePosition ||
           code == coord::kZeroPosition || code == coord::kSetAccelerationLimit;
}

double distance(const CoordinatePoint& from, const CoordinatePoint& to) {
    double squares = 0.0;
    for (std::size_t coordinate = 0; coordinate < from.size(); ++coordinate) {
        squares += (to[coordinate] - from[coordinate]) * (to[coordinate] - from[coordinate]);
    }
    return std::sqrt(squares);
}

std::array<int, 2> arcPlaneAxes(std::uint16_t header) {
    switch (header) {
    case coord::kArcHeaderXY: return {0, 1};
    case coord::kArcHeaderYZ: return {1, 2};
    default: return {0, 2};
    }
}

// The word of a real that a query pair asks for: 0 the mantissa, anything else the exponent.
std::int32_t realWord(double value, bool exponent) {
    const DspRealWords words = toDspReal(value);
    return exponent ? words.exponent : words.mantissa;
}

} // namespace

CoordinatedMotion::CoordinatedMotion(std::unique_ptr<CoordinatedAxes> axes)
    : axes_(std::move(axes)) {
    reset();
}

void CoordinatedMotion::reset() {
    parser_.clear();
    list_.clear();
    interpolator_.reset();
    source_ = Source::None;
    heldSegment_.reset();
    maps_ = {};
    profilePoint_ = {};
    breakPoint_ = {};
    listEndPoint_ = {};
    coordinateLimits_.fill(kLargestCoordinateLimit);
    pathVelocity_ = kDefaultPathVelocity;
    pathAcceleration_ = kDefaultPathAcceleration;
    listInputOpen_ = listStarted_ = stopRequested_ = false;
    autoStop_ = anyMap_ = segmentDone_ = false;
    commandError_ = accelerationAlarm_ = motionError_ = listFullRefusal_ = false;
    nextSegmentNumber_ = currentSegmentNumber_ = 0;
}

bool CoordinatedMotion::isMine(std::uint16_t code) {
    return (code >= coord::kLineHeader2 && code <= coord::kPathAcceleration) ||
           code == coord::kMoveHeader || (code >= coord::kEndX && code <= coord::kBlockEnd) ||
           code == coord::kReciprocalAcceleration || isAxisBlockCommand(code);
}

std::uint16_t CoordinatedMotion::statusWord() const {
    std::uint16_t word = 0;
    const auto set = [&word](bool condition, std::uint16_t bit) {
        if (condition) {
            word = static_cast<std::uint16_t>(word | bit);
        }
    };
    set(!motionActive() && !(listStarted_ && listPending()), CrdAllDone);
    set(!listInputOpen_, CrdListEnded);
    set(commandError_, CrdCmdErr);
    set(segmentDone_, CrdSegDone);
    set(accelerationAlarm_, CrdAccAlarm);
    set(autoStop_, CrdAuStpOn);
    set(source_ == Source::Immediate, CrdImmediate);
    set(!anyMap_, CrdNoMap);
    set(anyAxisError(), CrdAxisErr);
    set(motionError_, CrdMtnErr);
    set(listStarted_, CrdListStarted);
    return word;
}

std::uint16_t CoordinatedMotion::commandStatusWord() const {
    return listFullRefusal_ ? cmdStsBufferFull : 0;
}

CoordinatePoint CoordinatedMotion::breakPoint() const {
    const bool listRunning = source_ == Source::List;
    return listPending() && !listRunning ? breakPoint_ : profilePoint_;
}

// --- Items ---------------------------------------------------------------------------------

std::optional<bool> CoordinatedMotion::execute(std::uint16_t code, std::int32_t argument) {
    // Most items go on with the request being read (a segment's reals): such an item is this
    // module's (the parser expects none of the axes' codes), is never refused at the start
    // and drops nothing.
    if (parser_.continues(code)) {
        return finishItem(parser_.take(code, argument));
    }
    return beginRequest(code, argument);
}

std::optional<bool> CoordinatedMotion::beginRequest(std::uint16_t code, std::int32_t argument) {
    if (!isMine(code)) {
        return std::nullopt;
    }
    if (refusesAtFirstItem(code)) {
        return false;
    }
    const ItemStreamParser::Outcome outcome = parser_.take(code, argument);
    if (parser_.takeDroppedFlag()) {
        commandError_ = true;
    }
    if (!finishItem(outcome)) {
        return false;
    }
    // The axis commands that open position and limit blocks are the axes' to carry out; this
    // module only reads the block they open.
    return isAxisBlockCommand(code) ? std::nullopt : std::optional<bool>(true);
}

bool CoordinatedMotion::finishItem(ItemStreamParser::Outcome outcome) {
    switch (outcome) {
    case ItemStreamParser::Outcome::Refused: commandError_ = true; return false;
    case ItemStreamParser::Outcome::Taken: return true;
    case ItemStreamParser::Outcome::Complete: break;
    }
    return apply(parser_.request());
}

bool CoordinatedMotion::refusesAtFirstItem(std::uint16_t code) {
    // The full list first: it is the rarer case and the cheaper question.
    if (listInputOpen_ && list_.full() && ItemStreamParser::beginsListEntry(code)) {
        listFullRefusal_ = true;
        return true;
    }
    // One immediate segment at a time, and maps and new lists only while nothing moves.
    const bool needsStandstill = (isSegmentHeader(code) && !listInputOpen_) ||
                                 code == coord::kMapAxis || code == coord::kOpenList;
    if (needsStandstill && motionActive()) {
        commandError_ = true;
        return true;
    }
    return false;
}

bool CoordinatedMotion::apply(const ParsedRequest& request) {
    switch (request.kind) {
    case RequestKind::Real: return applyReal(request);
    case RequestKind::Control: return applyControl(request.code);
    case RequestKind::Line:
    case RequestKind::Arc:
    case RequestKind::Move: return applySegment(request);
    case RequestKind::Map: return applyMap(request);
    case RequestKind::Position:
    case RequestKind::Limit: applyPoint(request); return true;
    }
    return false;
}

bool CoordinatedMotion::applyReal(const ParsedRequest& request) {
    const double value = request.reals[0];
    switch (request.code) {
    case coord::kPathVelocity: pathVelocity_ = std::fabs(value); break;
    case coord::kPathAcceleration: pathAcceleration_ = std::fabs(value); break;
    case coord::kAutoStop: autoStop_ = value != 0.0; break;
    case coord::kStartMotion: startMotion(); break;
    default: break; // the reciprocal acceleration: the card works with the acceleration
    }
    return true;
}

bool CoordinatedMotion::applyControl(std::uint16_t code) {
    switch (code) {
    case coord::kStopMotion: stopMotion(false); break;
    case coord::kEmergencyStop: stopMotion(true); break;
    case coord::kOpenList:
        list_.clear();
        heldSegment_.reset();
        listInputOpen_ = true;
        listStarted_ = false;
        nextSegmentNumber_ = 0;
        commandError_ = accelerationAlarm_ = motionError_ = listFullRefusal_ = false;
        break;
    case coord::kCloseList: listInputOpen_ = false; break;
    case coord::kReopenList:
        listInputOpen_ = true;
        listFullRefusal_ = false;
        if (!motionActive()) {
            listStarted_ = false;
        }
        break;
    default: break;
    }
    return true;
}

CoordinatePoint CoordinatedMotion::nextListStart() {
    if (!listPending() && source_ != Source::List && source_ != Source::Connection) {
        listEndPoint_ = profilePoint_;
        breakPoint_ = profilePoint_;
    }
    return listEndPoint_;
}

PathSegment CoordinatedMotion::buildSegment(const ParsedRequest& request,
                                            const CoordinatePoint& start) {
    PathSegment segment;
    segment.end = start;
    segment.velocity = pathVelocity_;
    segment.acceleration = pathAcceleration_;
    switch (request.kind) {
    case RequestKind::Line:
        for (std::size_t axis = 0; axis < static_cast<std::size_t>(request.count); ++axis) {
            segment.end[axis] = request.reals[axis + 1];
        }
        break;
    case RequestKind::Move:
        for (std::size_t axis = 0; axis < static_cast<std::size_t>(request.count); ++axis) {
            segment.end[axis] = request.reals[axis];
        }
        // The move's own velocity and acceleration came just before it as the path velocity
        // and acceleration items; they stay for the segments that follow.
        break;
    default: {
        segment.shape = PathSegment::Shape::Arc;
        segment.planeAxes = arcPlaneAxes(request.code);
        segment.counterClockwise = request.reals[0] > 0.0;
        segment.end[static_cast<std::size_t>(segment.planeAxes[0])] = request.reals[1];
        segment.centre[0] = request.reals[2];
        segment.end[static_cast<std::size_t>(segment.planeAxes[1])] = request.reals[3];
        segment.centre[1] = request.reals[4];
        break;
    }
    }
    return segment;
}

bool CoordinatedMotion::applySegment(const ParsedRequest& request) {
    const bool listEntry = listInputOpen_;
    const CoordinatePoint start = listEntry ? nextListStart() : profilePoint_;
    PathSegment segment = buildSegment(request, start);
    if (!(segment.velocity >= kNegligible)) {
        commandError_ = true;
        return false;
    }
    segment.number = nextSegmentNumber_;
    nextSegmentNumber_ = nextSegmentNumber_ >= kLastSegmentNumber
                             ? 1
                             : static_cast<std::uint16_t>(nextSegmentNumber_ + 1);
    commandError_ = false;
    listFullRefusal_ = false;
    if (!listEntry) {
        runSegment(Source::Immediate, segment);
        return true;
    }
    if (!list_.push(segment)) {
        listFullRefusal_ = true;
        return false;
    }
    listEndPoint_ = segment.end;
    return true;
}

bool CoordinatedMotion::applyMap(const ParsedRequest& request) {
    const auto axis = static_cast<std::size_t>(request.word);
    AxisMap& map = maps_[axis];
    map.mapped = true;
    std::copy_n(request.reals.begin(), kAxes, map.coefficients.begin());
    map.offset = request.offset;
    std::copy_n(request.reals.begin() + kAxes, kAxes, profilePoint_.begin());
    std::copy_n(request.reals.begin() + 2 * kAxes, kAxes, coordinateLimits_.begin());
    anyMap_ = true;
    axes_->enterCoordinatedMode(static_cast<int>(axis));
    return true;
}

void CoordinatedMotion::applyPoint(const ParsedRequest& request) {
    if (request.realCount != kAxes) {
        return;
    }
    if (request.kind == RequestKind::Limit) {
        std::copy_n(request.reals.begin(), kAxes, coordinateLimits_.begin());
    } else if (!motionActive()) {
        std::copy_n(request.reals.begin(), kAxes, profilePoint_.begin());
    }
}

// --- Motion --------------------------------------------------------------------------------

void CoordinatedMotion::startMotion() {
    listStarted_ = true;
    stopRequested_ = false;
    if (source_ == Source::None) {
        beginList();
    } else if (source_ != Source::Immediate &&
               interpolator_.state() == PathInterpolator::State::Stopping) {
        interpolator_.resume();
    }
}

// Starts the list where it begins or broke off, first going back there when the coordinate
// point has moved away since.
void CoordinatedMotion::beginList() {
    if (listPending() && distance(profilePoint_, breakPoint_) >= kNegligible) {
        PathSegment connection;
        connection.end = breakPoint_;
        connection.velocity = pathVelocity_;
        connection.acceleration = pathAcceleration_;
        connection.number = currentSegmentNumber_;
        runSegment(Source::Connection, connection);
        return;
    }
    continueList();
}

void CoordinatedMotion::continueList() {
    if (heldSegment_) {
        interpolator_ = *heldSegment_;
        heldSegment_.reset();
        interpolator_.resume();
        source_ = Source::List;
        currentSegmentNumber_ = interpolator_.segment().number;
        return;
    }
    if (!list_.empty()) {
        runSegment(Source::List, list_.pop());
    }
}

void CoordinatedMotion::stopMotion(bool abrupt) {
    stopRequested_ = true;
    if (!motionActive()) {
        listStarted_ = false;
        return;
    }
    interpolator_.stop(abrupt);
    afterStep();
}

void CoordinatedMotion::runSegment(Source source, const PathSegment& segment) {
    source_ = source;
    segmentDone_ = false;
    if (source != Source::Connection) {
        currentSegmentNumber_ = segment.number;
    }
    takeBackHeldAxes();
    interpolator_.begin(profilePoint_, segment);
    checkAccelerationLimits(segment);
    afterStep();
}

// Deals with a segment that has reached its end or stands still after a stop.
void CoordinatedMotion::afterStep() {
    switch (interpolator_.state()) {
    case PathInterpolator::State::Finished: finishSegment(); break;
    case PathInterpolator::State::Stopped: holdStoppedSegment(); break;
    default: break;
    }
}

void CoordinatedMotion::finishSegment() {
    profilePoint_ = interpolator_.point();
    const Source finished = source_;
    source_ = Source::None;
    if (finished != Source::Connection) {
        segmentDone_ = true;
    }
    if (stopRequested_) {
        // A stop that ran into the end of a list segment: the list goes on from here.
        listStarted_ = false;
        if (finished == Source::List) {
            breakPoint_ = profilePoint_;
        }
    } else if (listStarted_) {
        if (finished == Source::Immediate) {
            beginList();
        } else {
            continueList();
        }
    }
    // A segment that follows at once has taken the interpolator over; clearing it first
    // would only cost time, as nothing on the way there looks at it.
    if (source_ == Source::None) {
        interpolator_.reset();
    }
}

void CoordinatedMotion::holdStoppedSegment() {
    profilePoint_ = interpolator_.point();
    if (source_ == Source::List) {
        heldSegment_ = interpolator_;
        breakPoint_ = profilePoint_;
    } else if (source_ == Source::Immediate) {
        segmentDone_ = true;
    }
    source_ = Source::None;
    interpolator_.reset();
    listStarted_ = false;
}

// Runs once the interpolator has begun the segment from the profile point, and takes the
// segment's radius (arcs) or length (lines) from it rather than working them out again.
void CoordinatedMotion::checkAccelerationLimits(const PathSegment& segment) {
    // The coordinate limits arrive as the library solves them through the maps, with the sign
    // of a coefficient that turns an axis round; a limit is a magnitude.
    const auto limit = [this](std::size_t axis) { return std::fabs(coordinateLimits_[axis]); };
    const double acceleration = std::fabs(segment.acceleration);
    if (segment.shape == PathSegment::Shape::Arc) {
        const double radius = interpolator_.startRadius();
        const double centripetal =
            radius > kNegligible ? segment.velocity * segment.velocity / radius : 0.0;
        for (const int axis : segment.planeAxes) {
            if (std::max(acceleration, centripetal) > limit(static_cast<std::size_t>(axis))) {
                accelerationAlarm_ = true;
            }
        }
        return;
    }
    const double length = interpolator_.length();
    if (length < kNegligible) {
        return;
    }
    for (std::size_t axis = 0; axis < profilePoint_.size(); ++axis) {
        const double share = std::fabs(segment.end[axis] - profilePoint_[axis]) / length;
        if (acceleration * share > limit(axis)) {
            accelerationAlarm_ = true;
        }
    }
}

bool CoordinatedMotion::quiescent() const {
    return source_ == Source::None && !(listStarted_ && !stopRequested_ && listPending());
}

void CoordinatedMotion::beforeAxesCycle() {
    if (source_ == Source::None) {
        // A started list that ran out goes on as soon as segments arrive.
        if (listStarted_ && !stopRequested_ && listPending()) {
            beginList();
        }
        return;
    }
    profilePoint_ = interpolator_.step();
    driveAxes();
    afterStep();
}

void CoordinatedMotion::servoCycle() {
    checkAxes();
}

void CoordinatedMotion::driveAxes() {
    if (!anyMap_) {
        return;
    }
    // The mapped axes that follow, in the order of their numbers.
    for (unsigned driven = mappedAxes() & axes_->followingAxes(); driven != 0;
         driven &= driven - 1) {
        const auto axis = static_cast<std::size_t>(std::countr_zero(driven));
        const AxisMap& map = maps_[axis];
        double position = map.offset;
        for (std::size_t coordinate = 0; coordinate < profilePoint_.size(); ++coordinate) {
            position += map.coefficients[coordinate] * profilePoint_[coordinate];
        }
        axes_->follow(static_cast<int>(axis), position);
    }
}

// A new segment is a new command for the mapped axes: those a stop of their own held take
// the path's points again (a limit switch still holds them towards itself).
void CoordinatedMotion::takeBackHeldAxes() {
    // Axes are seldom held, so that is the first question.
    const unsigned held = axes_->heldAxes();
    if (held == 0) {
        return;
    }
    for (unsigned axes = held & mappedAxes() & axes_->followingAxes(); axes != 0;
         axes &= axes - 1) {
        axes_->enterCoordinatedMode(std::countr_zero(axes));
    }
}

unsigned CoordinatedMotion::mappedAxes() const {
    return axisBits([this](std::size_t axis) { return maps_[axis].mapped; });
}

bool CoordinatedMotion::anyAxisError() const {
    for (std::size_t axis = 0; axis < maps_.size(); ++axis) {
        if (maps_[axis].mapped && axes_->hasError(static_cast<int>(axis))) {
            return true;
        }
    }
    return false;
}

void CoordinatedMotion::checkAxes() {
    if (autoStop_ && interpolator_.moving() && anyAxisError()) {
        motionError_ = true;
        stopRequested_ = true;
        interpolator_.stop(true);
        afterStep();
    }
}

// --- Queries -------------------------------------------------------------------------------

std::optional<std::int32_t> CoordinatedMotion::query(std::uint16_t code, std::int32_t argument) {
    const auto coordinate = static_cast<std::size_t>(std::clamp(argument, 0, kAxes - 1));
    switch (code) {
    case coord::kQueryStatus: return statusWord();
    case coord::kQueryCommandStatus: return commandStatusWord();
    case coord::kQuerySegmentNumber: return currentSegmentNumber_;
    case coord::kQueryProfileMantissa:
    case coord::kQueryProfileExponent:
        return realWord(profilePoint_[coordinate], code == coord::kQueryProfileExponent);
    case coord::kQueryBreakMantissa:
    case coord::kQueryBreakExponent:
        return realWord(breakPoint()[coordinate], code == coord::kQueryBreakExponent);
    case coord::kQueryPathVelocity:
        return realWord(motionActive() ? interpolator_.velocity() : 0.0, argument != 0);
    default: return std::nullopt;
    }
}

} // namespace cardsim
