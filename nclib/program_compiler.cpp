/*
 * Turns a program's raw bytes into the run state's block list, stopping early when the normalised
 * text holds no end instruction.
 */
#include "program_compiler.h"

#include "error_texts.h"
#include "program_text.h"

namespace palvane {

CompileOutcome CompileProgram(NCRunState& state, ProgramBytes contents, std::size_t nodeLimit) {
    // Freed before the checks, so a rejected program leaves no earlier list either.
    freeBlockList(state);
    ProgramText program = ProgramText::normalize(std::move(contents));
    if (!program.hasProgramEnd()) {
        setError(state, kProgramEndMissing, static_cast<std::int32_t>(program.lineCount()));
        return CompileOutcome::kNoProgramEnd;
    }
    state.Blocks.reserve(program.lineCount());
    // Every line may make a node; the bound catches runaway expansions beyond that.
    const bool built = BuildNodeList(state, program, nodeLimit + program.lineCount());
    if (!built) {
        freeBlockList(state);
        return CompileOutcome::kBuildFailed;
    }
    // The local program ends on return, so the list takes over its buffer.
    state.Blocks.keepText(program.releaseBuffer());
    state.CurrentNode = state.FirstNode;
    return CompileOutcome::kBuilt;
}

} // namespace palvane
