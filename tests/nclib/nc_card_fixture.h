// The ground of the NC library's tests against the simulated card: a fresh run
// state, the program directory in a temporary folder (where "XYTable.ini" and
// "Blocks.txt" live), the card opened and reset as a host does before QXInit,
// and message boxes recorded.
#pragma once

#include "palvane.h"
#include "run_state.h"

#include "support/sim_card_fixture.h"
#include "support/temp_dir.h"

#include "platform/card_protocol.h"

#include <string>
#include <vector>

namespace nctest {

// Command codes the card receives, as the shared protocol header names them.
using namespace qxprotocol::codes;
using namespace qxprotocol::coord;

struct RecordedBox {
    std::string text;
    std::string caption;
    unsigned flags = 0;
};

class NcCardTest : public qxtest::SimCardTest {
protected:
    NcCardTest();
    ~NcCardTest() override;

    // Writes "XYTable.ini" in the program directory.
    void writeSettings(const std::string& contents) const;
    struct Setting {
        std::string section, key, value;
    };
    // A table of two axes X and Y on card axes 1 and 2 (0.01 units per pulse), a
    // servo cycle of 200 us and a path acceleration, with these values set on
    // top.
    void writeTableSettings(const std::vector<Setting>& settings = {}) const;
    // The value of a key of "XYTable.ini", or "" when it is absent.
    std::string setting(const std::string& section, const std::string& key) const;
    // The text and line GetErrorInfo gives.
    TErrorInfo errorInfo() const;
    // Writes a program file in the program directory; its full path.
    std::string writeProgram(const std::string& name, const std::string& text) const;

    qxtest::TempDir dir;
    std::vector<RecordedBox> boxes;
};

// Whether the expected codes appear among the logged ones in this order (others
// between).
bool containsInOrder(const std::vector<std::uint16_t>& logged,
                     const std::vector<std::uint16_t>& expected);

} // namespace nctest
