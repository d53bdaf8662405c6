// The points the segment builders start from and leave behind: the card's coordinate point
// reads and the library's last point.
#include "qx820.h"

#include "coordinated_motion.h"
#include "dsp_real.h"
#include "library_state.h"
#include "platform/card_protocol.h"
#include "transport.h"

namespace qx820 {

std::int16_t ReadCoordinatePoint(std::uint16_t mantissaCode, std::uint16_t exponentCode,
                                 double* point) {
    for (std::int32_t coordinate = 0; coordinate < 4; ++coordinate) {
        if (QueryCommand(mantissaCode, coordinate, 1, 2) != 0) {
            return crLinkError;
        }
        // Must be copied before the exponent is asked for, because both replies arrive in the same
        // packet. If a later query fails, the coordinates already decoded stay in point.
        const std::int32_t mantissa = lastReply();
        if (QueryCommand(exponentCode, coordinate, 1, 2) != 0) {
            return crLinkError;
        }
        point[coordinate] = DecodeDspReal(mantissa, lastReply());
    }
    return crOk;
}

std::int16_t StartPoint(CoordinatePoint& start) {
    const LibraryState& state = libraryState();
    // The card's profile point is asked for only while the flag is 0.
    if (state.ListMode != 0) {
        start = state.LastPoint;
        return crOk;
    }
    return ReadCoordinatePoint(qxprotocol::coord::kQueryProfileMantissa,
                               qxprotocol::coord::kQueryProfileExponent, start.data());
}

void StoreLastPoint(int axes, const CoordinatePoint& target) {
    // Coordinates beyond the axis count keep their earlier values: a two-axis target {5, 6} after
    // {1, 2, 3, 4} leaves {5, 6, 3, 4}.
    for (std::size_t axis = 0; axis < static_cast<std::size_t>(axes); ++axis) {
        libraryState().LastPoint[axis] = target[axis];
    }
}

} // namespace qx820
