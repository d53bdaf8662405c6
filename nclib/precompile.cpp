// The export PreCompile: reads a program file, pre-compiles it and prepares its
// run.
#include "blocks_log.h"
#include "error_texts.h"
#include "palvane.h"
#include "prepare_run.h"
#include "program_compiler.h"
#include "program_file.h"
#include "run_state.h"

namespace palvane {

namespace {

constexpr std::int16_t kPreCompileSucceeded = -1;
constexpr std::int16_t kPreCompileFailed = 0;

// The RunMode for PreCompile's mode byte.
std::uint8_t runModeFor(std::uint8_t mode) {
    switch (mode) {
    case 1: return kRunLoad;
    case 3: return kRunDry;
    case 4: return kRunNormal;
    default: return kRunSimulation;
    }
}

} // namespace

} // namespace palvane

using namespace palvane;

extern "C" {

PALVANE_API int16_t PreCompile(const char* FileName, uint8_t Mode) {
    NCRunState& state = runState();
    state.RunMode = runModeFor(Mode);
    setError(state, kNoError, 0);
    ProgramBytes contents;
    if (FileName == nullptr || !readProgramFile(FileName, contents)) {
        // An unreadable file holds no program, so no end instruction either.
        freeBlockList(state);
        setError(state, kProgramEndMissing, 0);
        return kPreCompileFailed;
    }
    const CompileOutcome outcome = CompileProgram(state, std::move(contents));
    if (outcome == CompileOutcome::kNoProgramEnd) {
        return kPreCompileFailed;
    }
    deleteBlocksLog(state);
    if (outcome != CompileOutcome::kBuilt) {
        return kPreCompileFailed;
    }
    createEmptyBlocksLog(state);
    PrepareRun(state);
    return kPreCompileSucceeded;
}

} // extern "C"
