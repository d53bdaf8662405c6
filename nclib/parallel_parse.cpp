#include "parallel_parse.h"

#include "block_list_builder.h"
#include "error_texts.h"
#include "node_line.h"
#include "parallel_tasks.h"
#include "source_line.h"
#include "word_parser.h"

#include <algorithm>
#include <atomic>

namespace palvane {

namespace {

// Lines parsed as one task: enough that taking a task costs nothing, few enough that the
// threads finish close together.
constexpr std::size_t kLinesPerTask = 8192;

class StraightRunParser {
public:
    StraightRunParser(const NCRunState& state, const ProgramText& program, TSourceLine* nodes)
        : state_(state), program_(program), nodes_(nodes), lineCount_(program.lineCount()),
          firstStop_(program.lineCount()) {}

    std::size_t run() {
        runParallelTasks((lineCount_ + kLinesPerTask - 1) / kLinesPerTask,
                         [this](std::size_t task) { parseTask(task); });
        return firstStop_.load();
    }

private:
    // Tasks are taken in the order of their lines, so every line before the first stop is
    // parsed; a task that starts beyond a stop already found is not needed.
    void parseTask(std::size_t task) noexcept {
        const std::size_t first = task * kLinesPerTask;
        if (first > firstStop_.load(std::memory_order_relaxed)) {
            return;
        }
        const std::size_t end = std::min(first + kLinesPerTask, lineCount_);
        for (std::size_t line = first; line < end; ++line) {
            if (!parseLine(line)) {
                lowerFirstStop(line);
                return;
            }
        }
    }

    // False when the line ends the straight run or does not parse.
    bool parseLine(std::size_t line) noexcept {
        TSourceLine& node = nodes_[line];
        InitSourceLine(node);
        setSourceLineNumber(node, static_cast<std::int32_t>(line + 1));
        node.Next = &node + 1;
        return ParseWords(state_, program_.line(line), program_.lineText(line), node) == kNoError &&
               !ChangesCourse(node);
    }

    void lowerFirstStop(std::size_t line) noexcept {
        std::size_t stop = firstStop_.load();
        while (line < stop && !firstStop_.compare_exchange_weak(stop, line)) {
        }
    }

    const NCRunState& state_;
    const ProgramText& program_;
    TSourceLine* const nodes_;
    const std::size_t lineCount_;
    std::atomic<std::size_t> firstStop_;
};

} // namespace

std::size_t ParseStraightRun(const NCRunState& state, const ProgramText& program,
                             TSourceLine* nodes) {
    return StraightRunParser(state, program, nodes).run();
}

} // namespace palvane
