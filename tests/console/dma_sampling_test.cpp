// The PID assistant's sampling source against the simulated card on the virtual clock: the
// samples it hands over, and that they show the servo loop really following: a higher Kp
// shrinks the following error, Kd damps the overshoot of a step. Every figure is taken from
// the sampled words, not from the card's state.
#include "dma_sampling.h"
#include "qx820.h"

#include "support/sim_card_fixture.h"

#include "platform/dsp_memory_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::int64_t kCycleMicroseconds = 200; // the card's sample time after power-on
constexpr std::int64_t kTickMicroseconds = 8000; // the plot's tick
constexpr std::int32_t kAxis1Base = qxprotocol::data_log::kSpyFirstChannelBase;
constexpr std::uint16_t kActualPos = 1, kActualErr = 4, kProfilePos = 8, kProfileVel = 16;
constexpr std::size_t kBufferWords = 20000;

struct Gains {
    std::uint16_t kp;
    std::uint16_t kd;
};

struct Sample {
    std::int32_t actual;
    std::int32_t error;
    std::int32_t profile;
};

std::int32_t wordPair(const std::uint16_t* words) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(words[0]) |
                                     (static_cast<std::uint32_t>(words[1]) << 16));
}

class DmaSamplingTest : public qxtest::SimCardTest {
protected:
    void SetUp() override { freshCard(); }
    // A card just powered on, its axis 1 at rest and selected.
    void freshCard() {
        configureCards(cardsim::defaultSimSettings());
        ASSERT_EQ(QX_Open(), crOk);
        ASSERT_EQ(QX_Axis(1), crOk);
    }
    void prepareAxis(Gains gains) {
        ASSERT_EQ(QX_SetKp(gains.kp), crOk);
        ASSERT_EQ(QX_SetKi(0), crOk);
        ASSERT_EQ(QX_SetKd(gains.kd), crOk);
        ASSERT_EQ(QX_Update(), crOk);
        ASSERT_EQ(QX_AxisOn(), crOk);
        ASSERT_EQ(QX_ZeroPos(), crOk);
    }
    // Reads every tick for this long; the samples of actual position, error, profile position.
    std::vector<Sample> sampleFor(std::int64_t microseconds) {
        std::vector<Sample> samples;
        std::vector<std::uint16_t> buffer(kBufferWords);
        for (std::int64_t waited = 0; waited < microseconds; waited += kTickMicroseconds) {
            clock().advance(kTickMicroseconds);
            const std::int16_t words = kelmor::DmaRead(buffer.data(), buffer.size());
            EXPECT_EQ(words % 6, 0) << "a read ends inside a sample";
            for (std::int16_t at = 0; at + 6 <= words; at += 6) {
                samples.push_back(
                    {wordPair(&buffer[at]), wordPair(&buffer[at + 2]), wordPair(&buffer[at + 4])});
            }
        }
        return samples;
    }
    std::vector<Sample> runMove(Gains gains, std::int32_t target, double velocity,
                                double acceleration, std::int64_t microseconds) {
        prepareAxis(gains);
        kelmor::DmaSetup(kAxis1Base, kActualPos | kActualErr | kProfilePos);
        kelmor::DmaStart(1);
        EXPECT_EQ(QX_PrflT(), crOk);
        EXPECT_EQ(QX_SetPos(target), crOk);
        EXPECT_EQ(QX_SetVel(velocity), crOk);
        EXPECT_EQ(QX_SetAcc(acceleration), crOk);
        EXPECT_EQ(QX_Update(), crOk);
        return sampleFor(microseconds);
    }
    static std::int32_t largestError(const std::vector<Sample>& samples) {
        std::int32_t largest = 0;
        for (const Sample& sample : samples) {
            largest = std::max(largest, std::abs(sample.error));
        }
        return largest;
    }
    static std::int32_t overshoot(const std::vector<Sample>& samples, std::int32_t target) {
        std::int32_t highest = 0;
        for (const Sample& sample : samples) {
            highest = std::max(highest, sample.actual);
        }
        return highest - target;
    }
};

TEST_F(DmaSamplingTest, EverySampleIsThereOnceAndInTheMaskOrder) {
    prepareAxis({20, 60});
    kelmor::DmaSetup(kAxis1Base, kActualPos | kProfilePos | kProfileVel);
    kelmor::DmaStart(1);
    ASSERT_EQ(QX_PrflV(), crOk);
    ASSERT_EQ(QX_SetAcc(0.01), crOk);
    ASSERT_EQ(QX_SetVel(2.0), crOk);
    ASSERT_EQ(QX_Update(), crOk);
    // A second's worth of reads, across many buffer changes: one sample per servo cycle.
    std::vector<std::uint16_t> buffer(kBufferWords);
    std::vector<std::int32_t> profile;
    double lastVelocity = 0.0;
    for (int tick = 0; tick < 125; ++tick) {
        clock().advance(kTickMicroseconds);
        const std::int16_t words = kelmor::DmaRead(buffer.data(), buffer.size());
        ASSERT_EQ(words % 6, 0);
        for (std::int16_t at = 0; at < words; at += 6) {
            profile.push_back(wordPair(&buffer[at + 2]));
            lastVelocity = wordPair(&buffer[at + 4]) / 65536.0;
        }
    }
    EXPECT_NEAR(static_cast<double>(profile.size()), 1e6 / kCycleMicroseconds, 2.0);
    EXPECT_NEAR(lastVelocity, 2.0, 1e-3);
    // The profile position never moves back and never jumps: no sample lost or repeated.
    for (std::size_t i = 1; i < profile.size(); ++i) {
        ASSERT_GE(profile[i], profile[i - 1]) << i;
        ASSERT_LE(profile[i] - profile[i - 1], 3) << i;
    }
}

TEST_F(DmaSamplingTest, ARefusedSetUpSamplesNothingAndStopsTheSamplingBefore) {
    prepareAxis({20, 60});
    kelmor::DmaSetup(kAxis1Base, kActualPos);
    kelmor::DmaStart(1);
    // The recorder's set-up names no axis of this card.
    kelmor::DmaSetup(0x20BF, 0x35);
    kelmor::DmaStart(1);
    std::vector<std::uint16_t> buffer(kBufferWords);
    clock().advance(kTickMicroseconds);
    EXPECT_EQ(kelmor::DmaRead(buffer.data(), buffer.size()), 0);
}

TEST_F(DmaSamplingTest, AReadNeverWritesBeyondTheGivenCapacity) {
    prepareAxis({20, 60});
    kelmor::DmaSetup(kAxis1Base, kActualPos);
    kelmor::DmaStart(1);
    clock().advance(200000); // both card buffers full
    std::vector<std::uint16_t> buffer(QX_DATA_LOG_MAX_WORDS + 100, 0xBEEF);
    const std::int16_t words = kelmor::DmaRead(buffer.data(), QX_DATA_LOG_MAX_WORDS + 10);
    EXPECT_GT(words, 0);
    EXPECT_LE(words, QX_DATA_LOG_MAX_WORDS + 10);
    EXPECT_TRUE(std::all_of(buffer.begin() + QX_DATA_LOG_MAX_WORDS + 10, buffer.end(),
                            [](std::uint16_t word) { return word == 0xBEEF; }));
}

TEST_F(DmaSamplingTest, AHigherKpFollowsARampWithASmallerError) {
    const auto soft = runMove({10, 60}, 20000, 5.0, 0.05, 400000);
    freshCard();
    const auto stiff = runMove({80, 60}, 20000, 5.0, 0.05, 400000);
    const std::int32_t softError = largestError(soft);
    const std::int32_t stiffError = largestError(stiff);
    EXPECT_GE(softError, 10);
    EXPECT_LT(stiffError * 3, softError) << softError << " vs " << stiffError;
}

TEST_F(DmaSamplingTest, KdDampsTheOvershootOfAStep) {
    constexpr std::int32_t kTarget = 500;
    const auto undamped = runMove({20, 0}, kTarget, 100.0, 100.0, 400000);
    freshCard();
    const auto damped = runMove({20, 60}, kTarget, 100.0, 100.0, 400000);
    const std::int32_t loose = overshoot(undamped, kTarget);
    const std::int32_t tight = overshoot(damped, kTarget);
    EXPECT_GT(loose, kTarget / 5) << "without Kd the step rings";
    EXPECT_LT(tight * 4, loose) << loose << " vs " << tight;
    // Both settle on the target in the end.
    EXPECT_NEAR(damped.back().actual, kTarget, 2);
    EXPECT_EQ(damped.back().profile, kTarget);
}

} // namespace
