// Builds a long program from the fuzz input, long enough for both of the pre-compiler's parallel
// paths (the text normalised in pieces of 2 MB from 4 MB on, straight runs of lines parsed ahead
// in tasks of 8,192 lines from 65,536 lines on), and holds the parallel result against the
// one-by-one walk: the same outcome, error and line, and node for node the same blocks.
//
// The input: byte 0 chooses where the rest is spliced in (bit 0: before every task boundary of
// the parse, or before every piece boundary of the normalisation) and the line end of the
// filler lines (bit 1: CR LF instead of LF); byte 1 how far before each boundary (in lines, or
// in steps of 64 bytes); the rest is the text spliced in, so that the boundaries cut it at every
// place the fuzzing finds. Filler lines of one short block padded with blanks (which the
// normaliser squeezes out) make the program cross both thresholds at once.
#include "parallel_parse.h"
#include "parallel_tasks.h"
#include "program_compiler.h"
#include "run_state.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Small enough that an endless expansion is cut quickly.
constexpr std::size_t kFuzzListBound = 2000;
// The parallel parse's lines per task and the normalisation's piece size and threshold.
constexpr std::size_t kParseTaskLines = 8192;
constexpr std::size_t kPieceBytes = std::size_t{2} << 20;
constexpr std::size_t kParallelTextBytes = std::size_t{4} << 20;
// Past both thresholds by one task more: 73,728 lines of 64 bytes are 4.5 MB.
constexpr std::size_t kProgramLines = palvane::kParallelParseLines + kParseTaskLines;
constexpr std::size_t kFillerBytes = 64;
static_assert(kProgramLines * kFillerBytes > kParallelTextBytes + kFillerBytes * 4096);
// Byte 1 counts in these steps before a piece boundary.
constexpr std::size_t kByteShiftStep = 64;

// The lines of a text as the normaliser counts them: LF, CR LF and CR each end one.
std::size_t lineEnds(std::string_view text) {
    std::size_t ends = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\n' ||
            (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n'))) {
            ++ends;
        }
    }
    return ends;
}

class LongProgram {
public:
    LongProgram(bool atPieces, bool crlf, std::size_t shift, std::string_view splice)
        : atPieces_(atPieces), shift_(atPieces ? shift * kByteShiftStep : shift), splice_(splice) {
        if (!splice_.empty() && splice_.back() != '\n' && splice_.back() != '\r') {
            splice_ += '\n';
        }
        spliceLines_ = lineEnds(splice_);
        const std::string_view eol = crlf ? "\r\n" : "\n";
        filler_ = "G01X1" + std::string(kFillerBytes - 5 - eol.size(), ' ') + std::string(eol);
    }

    palvane::ProgramBytes build() {
        text_.reserve(kProgramLines * kFillerBytes + 16 * 4096);
        const std::size_t step = atPieces_ ? kPieceBytes : kParseTaskLines;
        const std::size_t end = atPieces_ ? kParallelTextBytes + kPieceBytes : kProgramLines;
        for (std::size_t boundary = step; boundary <= end; boundary += step) {
            fillTo(boundary > shift_ ? boundary - shift_ : 0);
            text_.insert(text_.end(), splice_.begin(), splice_.end());
            lines_ += spliceLines_;
        }
        while (lines_ < kProgramLines) {
            addFiller();
        }
        for (const char c : std::string_view("M30\n")) {
            text_.push_back(c);
        }
        return std::move(text_);
    }

private:
    void addFiller() {
        text_.insert(text_.end(), filler_.begin(), filler_.end());
        ++lines_;
    }

    void fillTo(std::size_t mark) {
        while ((atPieces_ ? text_.size() : lines_) < mark) {
            addFiller();
        }
    }

    const bool atPieces_;
    const std::size_t shift_;
    std::string splice_;
    std::size_t spliceLines_ = 0;
    std::string filler_;
    palvane::ProgramBytes text_;
    std::size_t lines_ = 0;
};

struct Compiled {
    palvane::NCRunState state;
    palvane::CompileOutcome outcome = palvane::CompileOutcome::kBuilt;
    std::vector<const TSourceLine*> nodes;

    Compiled(const palvane::ProgramBytes& program, bool parallel) {
        state.ServoCycle = 200;
        state.RapidSpeed = 0.5;
        state.RunMode = palvane::kRunLoad;
        palvane::setParallelPrecompile(parallel);
        outcome = palvane::CompileProgram(state, program, kFuzzListBound);
        palvane::setParallelPrecompile(true);
        for (const TSourceLine* node = state.FirstNode; node != nullptr; node = node->Next) {
            nodes.push_back(node);
        }
    }
    ~Compiled() { palvane::freeBlockList(state); }
    Compiled(const Compiled&) = delete;
    Compiled& operator=(const Compiled&) = delete;

    // The node's place in the list, or the list's length for none.
    std::size_t indexOf(const TSourceLine* node) const {
        std::size_t index = 0;
        while (index < nodes.size() && nodes[index] != node) {
            ++index;
        }
        return index;
    }
};

// Every field of the node but its text pointer and successor (the line number included).
bool sameWords(const TSourceLine& left, const TSourceLine& right) {
    TSourceLine a = left;
    TSourceLine b = right;
    a.Text = b.Text = nullptr;
    a.Next = b.Next = nullptr;
    return std::memcmp(&a, &b, sizeof a) == 0 && std::strcmp(left.Text, right.Text) == 0;
}

bool sameContours(const Compiled& parallel, const Compiled& walked) {
    if (parallel.state.CycleContourCounts.size() != walked.state.CycleContourCounts.size() ||
        parallel.state.ContourCount != walked.state.ContourCount) {
        return false;
    }
    std::unordered_map<std::size_t, std::int32_t> walkedCounts;
    for (const auto& [node, count] : walked.state.CycleContourCounts) {
        walkedCounts[walked.indexOf(node)] = count;
    }
    for (const auto& [node, count] : parallel.state.CycleContourCounts) {
        const auto found = walkedCounts.find(parallel.indexOf(node));
        if (found == walkedCounts.end() || found->second != count) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    LongProgram builder((data[0] & 1) != 0, (data[0] & 2) != 0, data[1],
                        std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2));
    const palvane::ProgramBytes program = builder.build();
    const Compiled parallel(program, true);
    const Compiled walked(program, false);
    const palvane::NCRunState& p = parallel.state;
    const palvane::NCRunState& w = walked.state;
    if (parallel.outcome != walked.outcome || p.ErrorCode != w.ErrorCode ||
        p.ErrorLine != w.ErrorLine || p.ErrorText != w.ErrorText ||
        parallel.nodes.size() != walked.nodes.size() ||
        parallel.indexOf(p.LastNode) != walked.indexOf(w.LastNode) ||
        parallel.indexOf(p.CurrentNode) != walked.indexOf(w.CurrentNode) ||
        p.Blocks.nodeCount() != w.Blocks.nodeCount() || !sameContours(parallel, walked)) {
        std::abort();
    }
    for (std::size_t index = 0; index < parallel.nodes.size(); ++index) {
        if (!sameWords(*parallel.nodes[index], *walked.nodes[index])) {
            std::abort();
        }
    }
    return 0;
}
