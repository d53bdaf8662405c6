// Running the numbered tasks of one job on several threads at once, the caller's among them.
// Each thread takes the next task not yet taken until none is left, so a thread slowed by
// other work on the machine holds up the rest only by the task it has in hand.
#pragma once

#include <cstddef>
#include <functional>

namespace palvane {

// Runs task(0) to task(count - 1), each once, and returns when all are done. Where no further
// thread can be started the threads there are (at least the caller's) run every task. The
// tasks must not throw.
void runParallelTasks(std::size_t count, const std::function<void(std::size_t)>& task);

// Whether the pre-compiler takes its parallel paths for long programs (the text normalised in
// pieces, straight runs of lines parsed ahead). On unless switched off: tests and the fuzzing
// switch it off for the one-by-one walk that the parallel result is held against.
void setParallelPrecompile(bool enabled) noexcept;
bool parallelPrecompile() noexcept;

} // namespace palvane
