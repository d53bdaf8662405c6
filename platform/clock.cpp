/*
 * Sends time queries and sleeps through one installed clock, a steady system clock by default, so
 * that replacing it changes time for all callers at once.
 */
#include "clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace qxplatform {
namespace {

class RealClock final : public Clock {
public:
    std::int64_t nowMicroseconds() override {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void sleepMicroseconds(std::int64_t duration) override {
        if (duration > 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(duration));
        }
    }
};

constinit RealClock realClock;
// Atomic because worker threads sleep on it (the about window's scroller).
constinit std::atomic<Clock*> installedClock{&realClock};

} // namespace

Clock& clock() {
    return *installedClock.load(std::memory_order_acquire);
}

// The replacement is not owned and must outlive its use; null puts the real clock back. The
// release store pairs with the acquire load in clock(), so a thread that sees the pointer sees the
// finished object.
void installClock(Clock* replacement) {
    installedClock.store(replacement != nullptr ? replacement : &realClock,
                         std::memory_order_release);
}

std::int64_t nowMicroseconds() {
    return clock().nowMicroseconds();
}

void sleepMilliseconds(std::uint32_t milliseconds) {
    clock().sleepMicroseconds(static_cast<std::int64_t>(milliseconds) * 1000);
}

// Wraps to 0 every 2^32 ms, about 49.7 days.
std::uint32_t tickCountMilliseconds() {
    return static_cast<std::uint32_t>(clock().nowMicroseconds() / 1000);
}

} // namespace qxplatform
