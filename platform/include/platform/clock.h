// One clock for every sleep and time reading of the system, so that the card library, the
// simulated card and the tests agree on time. Real by default; tests install a virtual one.
#pragma once

#include "platform/export.h"

#include <cstdint>

namespace qxplatform {

class QXPLATFORM_API Clock {
public:
    virtual ~Clock() = default;
    // Microseconds since an arbitrary fixed start; never goes back.
    virtual std::int64_t nowMicroseconds() = 0;
    // Waits the given time (a virtual clock just moves on by it).
    virtual void sleepMicroseconds(std::int64_t duration) = 0;
};

// The clock of the process: the real one unless another is installed.
QXPLATFORM_API Clock& clock();
// Installs a clock (nullptr restores the real one); the caller keeps ownership.
QXPLATFORM_API void installClock(Clock* replacement);

// The Windows Sleep and GetTickCount, on the installed clock.
QXPLATFORM_API void sleepMilliseconds(std::uint32_t milliseconds);
QXPLATFORM_API std::uint32_t tickCountMilliseconds();
// The installed clock's reading.
QXPLATFORM_API std::int64_t nowMicroseconds();

// A clock that moves only when told to or when somebody sleeps on it.
class QXPLATFORM_API VirtualClock final : public Clock {
public:
    std::int64_t nowMicroseconds() override { return now_; }
    void sleepMicroseconds(std::int64_t duration) override { advance(duration); }
    void advance(std::int64_t duration) {
        if (duration > 0) {
            now_ += duration;
        }
    }

private:
    std::int64_t now_ = 0;
};

// Installs a virtual clock for the lifetime of a scope (tests).
class ScopedVirtualClock {
public:
    ScopedVirtualClock() { installClock(&clock_); }
    ~ScopedVirtualClock() { installClock(nullptr); }
    ScopedVirtualClock(const ScopedVirtualClock&) = delete;
    ScopedVirtualClock& operator=(const ScopedVirtualClock&) = delete;
    VirtualClock& get() { return clock_; }

private:
    VirtualClock clock_;
};

} // namespace qxplatform
