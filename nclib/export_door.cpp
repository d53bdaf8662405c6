#include "export_door.h"

#include "run_state.h"

#include <atomic>

namespace palvane {

namespace {

// This thread's mark: its address tells threads apart.
thread_local const char threadMark = 0;
// How deep this thread is inside exports (a handler run during a library wait may call one).
thread_local int exportDepth = 0;
thread_local bool turnedAwayLast = false;

// The thread that has the library, or null. Taken with acquire and given up with release, so
// that each thread sees everything the one before it wrote to the run state.
std::atomic<const char*> holder{nullptr};

bool keepsBlockList(const NCRunState& state) {
    return state.FirstNode != nullptr || state.CurrentNode != nullptr ||
           state.Blocks.nodeCount() != 0;
}

} // namespace

ExportDoor::ExportDoor(Visit visit) noexcept {
    const char* expected = nullptr;
    entered_ = exportDepth > 0 ||
               holder.compare_exchange_strong(expected, &threadMark, std::memory_order_acquire) ||
               expected == &threadMark;
    if (!entered_) {
        turnedAwayLast = true;
        return;
    }
    ++exportDepth;
    if (visit == Visit::kActs) {
        turnedAwayLast = false;
    }
}

ExportDoor::~ExportDoor() {
    if (entered_ && --exportDepth == 0 && !keepsBlockList(runState())) {
        holder.store(nullptr, std::memory_order_release);
    }
}

bool lastCallTurnedAway() noexcept {
    return turnedAwayLast;
}

} // namespace palvane
