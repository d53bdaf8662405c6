// The export PreCompile: reads a program file, pre-compiles it and prepares its
// run.
#include "blocks_log.h"
#include "card_stop.h"
#include "error_texts.h"
#include "export_door.h"
#include "export_guard.h"
#include "message_pump.h"
#include "palvane.h"
#include "prepare_run.h"
#include "program_compiler.h"
#include "program_file.h"
#include "run_state.h"

#include "qx820.h"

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

// PreCompile refuses to prepare a run while the card still moves along a path (a previous
// program's buffered motion, most often): the new run would be queued behind it, and its
// re-mapping refused. The host stops the motion or waits for it, and tries again. A card at
// rest that stopped the previous program's motion on an error is reported as that, not at a
// line of the new program, which could not move either.
bool cardAtRest(NCRunState& state) {
    std::uint16_t status = 0;
    if (QX_GetCrdSts(&status) != crOk) {
        setError(state, kCardCallFailed, 0);
        return false;
    }
    if ((status & CrdAllDone) == 0) {
        setError(state, kCardStillMoving, 0);
        return false;
    }
    return !cardStoppedEarlierMotion(state, status);
}

std::int16_t preCompile(NCRunState& state, const char* fileName, std::uint8_t mode) {
    state.RunMode = runModeFor(mode);
    setError(state, kNoError, 0);
    clearQuitRequest(state);
    // Settings the last QXInit could not work with: nothing is asked of the card until a
    // QXInit finds them usable.
    if (state.SettingsFault != nullptr) {
        freeBlockList(state);
        setError(state, kSettingsUnusable, 0, state.SettingsFault);
        return kPreCompileFailed;
    }
    if (!cardAtRest(state)) {
        freeBlockList(state);
        return kPreCompileFailed;
    }
    ProgramBytes contents;
    if (fileName == nullptr) {
        freeBlockList(state);
        setError(state, kProgramFileUnreadable, 0, fileFaultText(FileFault::kMissing));
        return kPreCompileFailed;
    }
    if (FileFault fault{}; !readProgramFile(fileName, contents, fault)) {
        freeBlockList(state);
        setError(state, kProgramFileUnreadable, 0, fileFaultText(fault));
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
    if (!PrepareRun(state)) {
        freeBlockList(state);
        return kPreCompileFailed;
    }
    return kPreCompileSucceeded;
}

} // namespace

} // namespace palvane

using namespace palvane;

extern "C" {

PALVANE_API int16_t PreCompile(const char* FileName, uint8_t Mode) {
    return throughDoor(kPreCompileFailed, [FileName, Mode] {
        NCRunState& state = runState();
        // Out of memory leaves no list behind and the log free for the next operation.
        return guardExport(
            kPreCompileFailed, 0, [&] { return preCompile(state, FileName, Mode); },
            [&state] {
                freeBlockList(state);
                state.BlocksFileFree = 1;
            });
    });
}

} // extern "C"
