// Feeds arbitrary bytes to the firmware image parser: it must never crash or read past its
// input, and an image it accepts must only put words inside the memories, of their widths,
// with program address 0 left to the start word.
#include "cardlib/firmware_image.h"

#include "platform/dsp_memory_layout.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const qx820::FirmwareImageParse parse = qx820::ParseFirmwareImage(text);
    if (parse.image.has_value() != (parse.error == qx820::FirmwareImageError::None)) {
        std::abort();
    }
    if (!parse.image) {
        return 0;
    }
    if (parse.image->startWord && *parse.image->startWord > qxprotocol::dsp::kProgramWordMask) {
        std::abort();
    }
    for (const auto& section : parse.image->sections) {
        const bool program = section.memory == qx820::DspMemoryKind::Program;
        const std::uint32_t widest =
            program ? qxprotocol::dsp::kProgramWordMask : qxprotocol::dsp::kDataWordMask;
        if (section.words.empty() || (program && section.startAddress == 0) ||
            section.startAddress + section.words.size() > qxprotocol::dsp::kMemoryWords) {
            std::abort();
        }
        for (const std::uint32_t word : section.words) {
            if (word > widest) {
                std::abort();
            }
        }
    }
    return 0;
}
