// The exports that set the card's interrupt-control register. The library keeps the word it
// last wrote, so that each export changes its own bits and writes the whole word again.
#include "qx820_dsp.h"

#include "dsp_memory_access.h"
#include "transport.h"

using namespace qx820;

namespace {

constexpr std::uint16_t kExternalSource = 0x0001;
constexpr std::uint16_t kInterruptsOff = 0x0002;
constexpr std::uint16_t kTrailingEdge = 0x0004;

// The last word written to the interrupt-control register; 0 when the library is loaded and
// kept across QX_Reset.
std::uint16_t IntControlWord = 0;

TCardResult updateIntControl(std::uint16_t setBits, std::uint16_t clearedBits) {
    IntControlWord = static_cast<std::uint16_t>((IntControlWord & ~clearedBits) | setBits);
    return WriteRegister(kRegisterInterruptControl, IntControlWord) < 0 ? crLinkError : crOk;
}

} // namespace

extern "C" {

QX_API TCardResult QX_DSPINT(void) {
    return updateIntControl(0, kExternalSource);
}

QX_API TCardResult QX_EXTINT(void) {
    return updateIntControl(kExternalSource, 0);
}

QX_API TCardResult QX_INTOff(void) {
    return updateIntControl(kInterruptsOff, 0);
}

QX_API TCardResult QX_INTOn(void) {
    return updateIntControl(0, kInterruptsOff);
}

QX_API TCardResult QX_RiseEdge(void) {
    return updateIntControl(0, kTrailingEdge);
}

QX_API TCardResult QX_TrailEdge(void) {
    return updateIntControl(kTrailingEdge, 0);
}

} // extern "C"
