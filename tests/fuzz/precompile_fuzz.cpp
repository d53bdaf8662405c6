// Feeds arbitrary text to the pre-compiler as a program: it must never crash, leak or read
// outside the program's text, and a list it builds must be whole: every node's text the whole
// normalised line it was parsed from (nothing but zero bytes after the text's end, so that the
// block shown is the block run), the list no longer than the bound it was given plus the
// program's line count (every line may make a node; the bound is on the expansion beyond).
#include "node_line.h"
#include "program_compiler.h"
#include "program_text.h"
#include "run_state.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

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
        const palvane::ProgramText program =
            palvane::ProgramText::normalize(palvane::ProgramBytes(data, data + size));
        const std::size_t lines = program.lineCount();
        std::size_t nodes = 0;
        for (const TSourceLine* node = state.FirstNode; node != nullptr; node = node->Next) {
            const std::int32_t lineNumber = palvane::sourceLineNumber(*node);
            if (++nodes > kFuzzListBound + lines || lineNumber < 1 ||
                static_cast<std::size_t>(lineNumber) > lines) {
                std::abort();
            }
            const std::string_view line = program.line(static_cast<std::size_t>(lineNumber - 1));
            const std::size_t shown = std::strlen(node->Text);
            if (shown > line.size() || line.substr(0, shown) != node->Text ||
                line.find_first_not_of('\0', shown) != std::string_view::npos) {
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
