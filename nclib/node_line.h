// The program line a block node was parsed from. The node's layout is fixed, so the number
// travels in the node's padding after D and H, which the interface leaves unspecified.
#pragma once

#include "palvane.h"

#include <cstdint>
#include <cstring>

namespace palvane {

inline void setSourceLineNumber(TSourceLine& node, std::int32_t lineNumber) {
    static_assert(sizeof(node.reserved2) == sizeof lineNumber);
    std::memcpy(node.reserved2, &lineNumber, sizeof lineNumber);
}

// The line counted from 1, or 0 when the node does not record one.
inline std::int32_t sourceLineNumber(const TSourceLine& node) {
    std::int32_t lineNumber = 0;
    std::memcpy(&lineNumber, node.reserved2, sizeof lineNumber);
    return lineNumber;
}

} // namespace palvane
