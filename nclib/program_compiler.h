// Pre-compiling a program held in memory: the part of PreCompile between reading the file
// and preparing the run.
#pragma once

#include "block_list_builder.h"
#include "run_state.h"

#include "large_buffer.h"

namespace palvane {

enum class CompileOutcome {
    kBuilt,        // the block list is ready
    kNoProgramEnd, // error 2: the text has neither "M30" nor "M02"; nothing was built
    kBuildFailed,  // a parse or expansion error; the nodes built were freed
};

// Frees any previous list, normalises the contents, checks for the end instruction and builds
// the block list, which then owns the program text. The list may hold `nodeLimit` nodes more
// than the program has lines.
CompileOutcome CompileProgram(NCRunState& state, ProgramBytes contents,
                              std::size_t nodeLimit = kMaxListNodes);

} // namespace palvane
