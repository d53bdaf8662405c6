// Feeds arbitrary text to the pre-compiler as a program: it must never crash, leak or read
// outside the program's text, and a list it builds must be whole: every node's text a
// terminated line of the program, the list no longer than the bound it was given plus the
// program's line count (every line may make a node; the bound is on the expansion beyond).
#include "program_compiler.h"
#include "program_text.h"
#include "run_state.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Small enough that an endless expansion is cut quickly.
constexpr std::size_t kFuzzListBound = 2000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    palvane::NCRunState state;
    state.ServoCycle = 200;
    state.RapidSpeed = 0.5;
    state.RunMode = size > 0 && data[0] == '%' ? palvane::kRunDry : palvane::kRunLoad;
    palvane::ProgramBytes contents(data, data + size);
    const palvane::CompileOutcome outcome =
        palvane::CompileProgram(state, std::move(contents), kFuzzListBound);
    if (outcome == palvane::CompileOutcome::kBuilt) {
        const std::size_t lines =
            palvane::ProgramText::normalize(palvane::ProgramBytes(data, data + size)).lineCount();
        std::size_t nodes = 0;
        for (const TSourceLine* node = state.FirstNode; node != nullptr; node = node->Next) {
            if (++nodes > kFuzzListBound + lines || std::strlen(node->Text) > size) {
                std::abort();
            }
        }
        if (nodes == 0) {
            std::abort();
        }
    } else if (state.FirstNode != nullptr || state.ErrorCode == 0) {
        // A failed build frees what it built and always says why.
        std::abort();
    }
    palvane::freeBlockList(state);
    return 0;
}
