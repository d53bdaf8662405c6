// Pre-compiling program texts in memory for the tests of the parser and the list builder.
#pragma once

#include "program_compiler.h"
#include "run_state.h"

#include <string>
#include <string_view>
#include <vector>

namespace nctest {

// The run state a test compiles into, with the list freed at the end.
struct CompiledProgram {
    palvane::NCRunState state;
    palvane::CompileOutcome outcome = palvane::CompileOutcome::kBuilt;

    ~CompiledProgram() { palvane::freeBlockList(state); }

    // The nodes of the list, in order.
    std::vector<const TSourceLine*> nodes() const {
        std::vector<const TSourceLine*> list;
        for (const TSourceLine* node = state.FirstNode; node != nullptr; node = node->Next) {
            list.push_back(node);
        }
        return list;
    }
    // The texts of the nodes, in order.
    std::vector<std::string> texts() const {
        std::vector<std::string> list;
        for (const TSourceLine* node : nodes()) {
            list.emplace_back(node->Text);
        }
        return list;
    }
};

// A program of this many lines without subprograms, ending in M30: one node per line.
inline std::string straightProgram(int lines) {
    std::string text;
    for (int line = 1; line < lines; ++line) {
        text += "G01X" + std::to_string(line) + "\n";
    }
    return text + "M30\n";
}

inline void compile(CompiledProgram& program, std::string_view text,
                    std::size_t nodeLimit = palvane::kMaxListNodes) {
    program.outcome = palvane::CompileProgram(
        program.state, palvane::ProgramBytes(text.begin(), text.end()), nodeLimit);
}

} // namespace nctest
