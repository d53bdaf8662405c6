// The ground of tests that run coordinated motion on the simulated card: the status reads
// and a run of servo cycles on the virtual clock until the card reports what a host waits on.
#pragma once

#include "qx820.h"

#include "support/sim_card_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace qxtest {

class CoordinatedTest : public SimCardTest {
protected:
    // A servo cycle of the simulated card (its default sample time).
    static constexpr std::int64_t kCycleMicroseconds = 200;
    static constexpr int kCycleLimit = 200000;

    std::uint16_t status() {
        uint16_t word = 0;
        EXPECT_EQ(QX_GetCrdSts(&word), crOk);
        return word;
    }
    std::array<double, 4> profilePoint() {
        std::array<double, 4> point{};
        EXPECT_EQ(QX_GetPrfPnt(point.data()), crOk);
        return point;
    }
    // Runs servo cycles one by one, calling `each` after every cycle, until the status has
    // all of `bits`; the number of cycles it took.
    int runUntil(std::uint16_t bits, const std::function<void()>& each = {}) {
        for (int cycle = 1; cycle <= kCycleLimit; ++cycle) {
            clock().advance(kCycleMicroseconds);
            if (each) {
                each();
            }
            if ((status() & bits) == bits) {
                return cycle;
            }
        }
        ADD_FAILURE() << "the card never reported " << bits;
        return kCycleLimit;
    }
};

} // namespace qxtest
