/*
 * Gives each test freshly configured simulated cards and a running request log, and closes the
 * cards while the fixture's virtual clock still exists.
 */
#include "support/sim_card_fixture.h"

#include "qx820.h"

namespace qxtest {

namespace {
constexpr std::size_t kTestLogCapacity = 1 << 20;
}

void closeAllCards() {
    // QX_Close takes no card number, so each slot is made current before it is closed.
    for (int16_t cardNumber = 0; cardNumber < cardsim::kCardSlots; ++cardNumber) {
        QX_SwitchtoCardNo(cardNumber);
        QX_Close();
    }
    QX_SwitchtoCardNo(0);
}

SimCardTest::SimCardTest() {
    configureCards(cardsim::defaultSimSettings());
}

SimCardTest::~SimCardTest() {
    closeAllCards();
    sim().log().disable();
    sim().log().clear();
}

void SimCardTest::configureCards(const cardsim::SimSettings& settings) {
    closeAllCards();
    sim().configure(settings);
    sim().log().enable(kTestLogCapacity);
    // Clearing comes last, so a test does not find requests from the closing above.
    sim().log().clear();
}

std::vector<std::uint16_t> SimCardTest::loggedCodes() const {
    std::vector<std::uint16_t> codes;
    for (const auto& entry : cardsim::simulator().log().commands()) {
        codes.push_back(entry.code);
    }
    return codes;
}

} // namespace qxtest
