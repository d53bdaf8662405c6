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

} // namespace

constinit std::atomic<Clock*> detail::installedClock{&realClock};

void installClock(Clock* replacement) {
    detail::installedClock.store(replacement != nullptr ? replacement : &realClock,
                                 std::memory_order_release);
}

void sleepMilliseconds(std::uint32_t milliseconds) {
    clock().sleepMicroseconds(static_cast<std::int64_t>(milliseconds) * 1000);
}

std::uint32_t tickCountMilliseconds() {
    return static_cast<std::uint32_t>(clock().nowMicroseconds() / 1000);
}

} // namespace qxplatform
