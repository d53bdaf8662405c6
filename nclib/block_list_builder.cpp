#include "block_list_builder.h"

#include "error_texts.h"
#include "label_index.h"
#include "nc_codes.h"
#include "node_line.h"
#include "parallel_parse.h"
#include "parallel_tasks.h"
#include "source_line.h"
#include "word_parser.h"

#include <cmath>

namespace palvane {

namespace {

// Repeat counts beyond this run until the list bound stops them anyway.
constexpr double kLargestRepeatCount = 4.0e18;

// The cursor of the expansion: which line comes next and what is pending.
class ListBuilder {
public:
    ListBuilder(NCRunState& state, const ProgramText& program, std::size_t nodeLimit)
        : state_(state), program_(program), nodeLimit_(nodeLimit),
          count_(static_cast<std::int32_t>(program.lineCount())), returnLine_(count_ - 1),
          callLine_(count_ + 1), contourReturnLine_(count_ - 1) {}

    bool run() {
        if (count_ == 0) {
            return false;
        }
        if (!parseStraightRunAhead() && !parseInto(0)) {
            return false;
        }
        for (;;) {
            const TSourceLine& node = *state_.CurrentNode;
            if (node.M == kM98CallSubprogram && !callSubprogram(node)) {
                return false;
            }
            if (node.M == kM99ReturnFromSubprogram) {
                returnFromSubprogram();
            }
            if ((node.OtherG == kG71RoughingAlongZ || node.OtherG == kG72RoughingAlongX) &&
                !enterContour(node)) {
                return false;
            }
            if (contourMode_ && ++contourCounter_ > state_.ContourCount) {
                next_ = contourReturnLine_;
                contourMode_ = false;
            }
            if (node.M == kM02ProgramEnd || node.M == kM30ProgramEnd) {
                return true;
            }
            if (next_ < 0 || next_ >= count_ || state_.Blocks.nodeCount() >= nodeLimit_) {
                // A runaway expansion: reported at the call that led to it, or at the block
                // itself when there was no call.
                setError(state_, kSubprogramCallError,
                         (lastCallLine_ >= 0 ? lastCallLine_ : currentLine_) + 1);
                return false;
            }
            if (!parseInto(next_)) {
                return false;
            }
            ++next_;
        }
    }

private:
    // A long program's lines up to the first that changes the course, parsed on several
    // threads into the nodes they make: the walk then goes on as if it had parsed them one by
    // one, from the last of them. False when nothing was parsed ahead.
    bool parseStraightRunAhead() {
        const std::size_t lines = program_.lineCount();
        TSourceLine* const nodes =
            lines >= kParallelParseLines && state_.CurrentNode == nullptr && parallelPrecompile()
                ? state_.Blocks.reservedNodes(lines)
                : nullptr;
        if (nodes == nullptr) {
            return false;
        }
        const std::size_t parsed = ParseStraightRun(state_, program_, nodes);
        if (parsed == 0) {
            return false;
        }
        state_.Blocks.takeReservedNodes(parsed);
        nodes[parsed - 1].Next = nullptr;
        state_.FirstNode = nodes;
        state_.CurrentNode = &nodes[parsed - 1];
        state_.LastNode = state_.CurrentNode;
        currentLine_ = static_cast<std::int32_t>(parsed) - 1;
        next_ = currentLine_ + 1;
        return true;
    }

    bool parseInto(std::int32_t line) {
        TSourceLine& node = AppendNode(state_);
        InitSourceLine(node);
        setSourceLineNumber(node, line + 1);
        currentLine_ = line;
        const auto index = static_cast<std::size_t>(line);
        return ParseLine(state_, line, program_.line(index), program_.lineText(index), node);
    }

    std::int32_t findLabelLine(std::int32_t label) { return labels_.lineOf(label); }

    bool callSubprogram(const TSourceLine& node) {
        callLine_ = findLabelLine(node.O);
        if (callLine_ < 0) {
            setError(state_, kSubprogramCallError, currentLine_ + 1);
            return false;
        }
        // The repeat count held as a whole number; beyond any list bound it is as good as
        // endless, and 0 or less never counts down to 0 either.
        repeatCounter_ = node.L != 0.0
                             ? static_cast<std::int64_t>(std::trunc(std::fmax(
                                   -kLargestRepeatCount, std::fmin(node.L, kLargestRepeatCount))))
                             : 1;
        returnLine_ = currentLine_ + 1;
        next_ = callLine_;
        lastCallLine_ = currentLine_;
        return true;
    }

    void returnFromSubprogram() {
        --repeatCounter_;
        if (repeatCounter_ == 0) {
            next_ = returnLine_;
        } else {
            next_ = callLine_;
        }
    }

    bool enterContour(const TSourceLine& node) {
        const std::int32_t first = findLabelLine(node.O);
        const std::int32_t last = findLabelLine(node.P);
        if (first < 0 || last < 0) {
            setError(state_, kContourLabelNotFound, currentLine_ + 1);
            return false;
        }
        state_.ContourCount = last - first + 1;
        state_.CycleContourCounts[&node] = state_.ContourCount;
        next_ = first;
        contourReturnLine_ = currentLine_ + 1;
        contourCounter_ = 0;
        contourMode_ = true;
        return true;
    }

    NCRunState& state_;
    const ProgramText& program_;
    const std::size_t nodeLimit_;
    const std::int32_t count_;
    std::int32_t currentLine_ = 0;
    std::int32_t next_ = 1;
    std::int32_t returnLine_;
    std::int32_t callLine_;
    std::int64_t repeatCounter_ = 1;
    std::int32_t lastCallLine_ = -1;
    std::int32_t contourReturnLine_;
    std::int32_t contourCounter_ = 0;
    bool contourMode_ = false;
    LabelIndex labels_{program_};
};

} // namespace

TSourceLine& AppendNode(NCRunState& state) {
    TSourceLine* node = state.Blocks.newNode();
    node->Next = nullptr;
    if (state.CurrentNode == nullptr) {
        state.FirstNode = node;
    } else {
        state.CurrentNode->Next = node;
    }
    state.CurrentNode = node;
    state.LastNode = node;
    return *node;
}

bool BuildNodeList(NCRunState& state, const ProgramText& program, std::size_t nodeLimit) {
    return ListBuilder(state, program, nodeLimit).run();
}

} // namespace palvane
