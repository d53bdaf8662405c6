// Feeds arbitrary lines to the command-file interpreter on the simulated card and a virtual
// clock: it must never crash, and a line that fails to parse or convert must reach the card
// with nothing.
#include "exec_cmd_line.h"

#include "cardsim/simulator.h"
#include "platform/clock.h"
#include "qx820.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

constexpr std::size_t kLogCapacity = 4096;

qxplatform::VirtualClock& fuzzClock() {
    static qxplatform::VirtualClock clock;
    static const bool installed = (qxplatform::installClock(&clock), true);
    (void)installed;
    return clock;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzClock();
    // A fresh card for every input: no state carries over, and a long QX_Delay of one input
    // does not make the card run the servo cycles of that hour at the next one's first call.
    QX_Close();
    cardsim::simulator().configure(cardsim::defaultSimSettings());
    auto& log = cardsim::simulator().log();
    log.enable(kLogCapacity);
    log.clear();
    // One line per input, as the run hands it over; the rest after a line end is ignored.
    std::string_view line(reinterpret_cast<const char*>(data), size);
    line = line.substr(0, line.find_first_of("\r\n"));
    std::int32_t status = 0;
    try {
        kelmor::ExecCmdLine(line, status);
    } catch (const kelmor::CommandRangeError&) {
        if (!log.entries().empty()) {
            std::abort();
        }
    } catch (const kelmor::CommandConversionError&) {
        if (!log.entries().empty()) {
            std::abort();
        }
    }
    return 0;
}
