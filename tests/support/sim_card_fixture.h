// The ground of every test that talks to the card: a virtual clock, freshly built simulated
// cards (card 0, the servo card, present), every library handle closed, card 0 current, and
// the request log on.
#pragma once

#include "cardsim/simulator.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace qxtest {

class SimCardTest : public ::testing::Test {
protected:
    SimCardTest();
    ~SimCardTest() override;

    cardsim::Simulator& sim() { return cardsim::simulator(); }
    cardsim::SimCard& card(int number = 0) { return *sim().card(number); }
    cardsim::RequestLog& log() { return sim().log(); }
    qxplatform::VirtualClock& clock() { return clock_.get(); }
    // Rebuilds the cards from these settings (handles closed first).
    void configureCards(const cardsim::SimSettings& settings);
    // The command codes the card received since the log was last cleared, in order.
    std::vector<std::uint16_t> loggedCodes() const;

private:
    qxplatform::ScopedVirtualClock clock_;
};

// Closes every card's device in the library and makes card 0 current again.
void closeAllCards();

} // namespace qxtest
