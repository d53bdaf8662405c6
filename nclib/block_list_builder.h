// Building the block list of a normalised program: one node per block in the order of
// execution, subprogram calls (M98/M99) and G71/G72 contours expanded in place, nothing after
// the block that ends the program.
#pragma once

#include "nc_codes.h"
#include "program_text.h"
#include "run_state.h"

#include <array>
#include <cstddef>

namespace palvane {

// A list this many nodes longer than its program has lines can only come from a runaway
// expansion: it is far above any real program's subprogram and contour expansion, and below
// what the memory of a workstation holds.
inline constexpr std::size_t kMaxListNodes = std::size_t{1} << 22;

// The M codes that change the course of the walk through the lines: a call, a return, the end.
inline constexpr std::array<bool, kLargestMCode + 1> kCourseMCodes = [] {
    std::array<bool, kLargestMCode + 1> codes{};
    for (const MCode code :
         {kM02ProgramEnd, kM30ProgramEnd, kM98CallSubprogram, kM99ReturnFromSubprogram}) {
        codes[code] = true;
    }
    return codes;
}();

// Whether the block changes the course of the walk through the lines (or ends it): one of
// those M codes or a contour cycle. (Most blocks hold no M word, which fails the first test.)
inline bool ChangesCourse(const TSourceLine& node) {
    return (node.M <= kLargestMCode && kCourseMCodes[node.M]) ||
           node.OtherG == kG71RoughingAlongZ || node.OtherG == kG72RoughingAlongX;
}

// AppendNode: a new node linked after CurrentNode (the first one becomes FirstNode too), made
// CurrentNode and LastNode. Its contents are unspecified.
TSourceLine& AppendNode(NCRunState& state);

// BuildNodeList: false with ErrorCode and ErrorLine set; the nodes built so far stay linked
// from FirstNode. The text of the program is left in place; the nodes point into it.
bool BuildNodeList(NCRunState& state, const ProgramText& program,
                   std::size_t nodeLimit = kMaxListNodes);

} // namespace palvane
