#include "parallel_tasks.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace palvane {

namespace {

// At most this many threads work on one job: a few of the machine's processors stay for the
// host program, its windows and the card's driver.
constexpr unsigned kMaxThreads = 6;

std::atomic<bool> parallelPrecompileOn{true};

} // namespace

void setParallelPrecompile(bool enabled) noexcept {
    parallelPrecompileOn.store(enabled, std::memory_order_relaxed);
}

bool parallelPrecompile() noexcept {
    return parallelPrecompileOn.load(std::memory_order_relaxed);
}

void runParallelTasks(std::size_t count, const std::function<void(std::size_t)>& task) {
    if (count == 0) {
        return;
    }
    std::atomic<std::size_t> next{0};
    const auto work = [&next, count, &task]() noexcept {
        for (std::size_t index = next.fetch_add(1); index < count; index = next.fetch_add(1)) {
            task(index);
        }
    };
    const auto threads =
        static_cast<std::size_t>(std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads));
    std::vector<std::thread> helpers;
    const std::size_t wanted = std::min(threads, count);
    helpers.reserve(wanted - 1);
    for (std::size_t helper = 1; helper < wanted; ++helper) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // fewer threads share the tasks
        }
    }
    work();
    for (std::thread& helper : helpers) {
        helper.join();
    }
}

} // namespace palvane
