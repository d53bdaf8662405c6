// A family of the firmware's commands (coordinated motion, DSP memory, ...) kept in a unit of
// its own. The firmware asks its modules first, in the order they were added.
#pragma once

#include <cstdint>
#include <optional>

namespace cardsim {

class FirmwareModule {
public:
    virtual ~FirmwareModule() = default;
    // A confirmed command: nullopt when the code is not this module's, otherwise whether
    // the command was carried out (false refuses it).
    virtual std::optional<bool> execute(std::uint16_t /*code*/, std::int32_t /*argument*/) {
        return std::nullopt;
    }
    // A query: nullopt when the code is not this module's, otherwise the reply.
    virtual std::optional<std::int32_t> query(std::uint16_t /*code*/, std::int32_t /*argument*/) {
        return std::nullopt;
    }
    // A card register read: nullopt when the register is not this module's.
    virtual std::optional<std::uint16_t> readRegister(std::uint16_t /*number*/) {
        return std::nullopt;
    }
    // A card register write: false when the register is not this module's.
    virtual bool writeRegister(std::uint16_t /*number*/, std::uint16_t /*value*/) { return false; }
    // Command 104: drop whatever is left of a garbled item.
    virtual void resynchronise() {}
    // Each servo cycle, before the axes run theirs: the place to hand coordinated points to
    // the axes (Axis::followCoordinated).
    virtual void beforeAxesCycle() {}
    // One servo cycle, after the axes' own.
    virtual void servoCycle() {}
    // True while further cycles would change nothing in this module. The card skips the
    // cycles of an idle hour in one step only while every module says so; a module that does
    // nothing per cycle when idle should override this.
    virtual bool quiescent() const { return false; }
    // Back to the state after power-on.
    virtual void reset() {}
};

} // namespace cardsim
