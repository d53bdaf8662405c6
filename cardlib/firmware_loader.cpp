// download: loads a firmware image into the DSP's memories and restarts the card with it.
//
// The whole file is read and checked before anything is sent, so a missing or faulty image
// leaves the card running what it ran. Then both memories are cleared, the card is hard
// reset, the loader handshake is made, the sections are written and, last of all, the word
// at program address 0, which starts the DSP on the new program.
#include "qx820_dsp.h"

#include "dsp_memory_access.h"
#include "firmware_image.h"
#include "transport.h"

#include "platform/clock.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

using namespace qx820;

namespace {

constexpr std::uint32_t kRegisterPauseMilliseconds = 1;
constexpr std::uint32_t kHandshakeWaitMilliseconds = 1000;
// Program words 1..16383 and data words 0..16382 are cleared; program word 0 is written last.
constexpr std::uint16_t kClearedWords = 16383;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::optional<std::string> readImageFile(const char* path) {
    if (path == nullptr) {
        return std::nullopt;
    }
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file) {
        return std::nullopt;
    }
    std::string text;
    char chunk[4096];
    std::size_t read = 0;
    while ((read = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        text.append(chunk, read);
    }
    if (std::ferror(file.get()) != 0) {
        return std::nullopt;
    }
    return text;
}

bool clearMemories() {
    if (!SelectDspAddress(1)) {
        return false;
    }
    qxplatform::sleepMilliseconds(kRegisterPauseMilliseconds);
    for (std::uint16_t word = 0; word < kClearedWords; ++word) {
        if (!WriteProgramWordParts(0)) {
            return false;
        }
    }
    qxplatform::sleepMilliseconds(kRegisterPauseMilliseconds);
    if (!SelectDspAddress(kDataMemorySelect)) {
        return false;
    }
    qxplatform::sleepMilliseconds(kRegisterPauseMilliseconds);
    for (std::uint16_t word = 0; word < kClearedWords; ++word) {
        if (!WriteDspData(0)) {
            return false;
        }
    }
    return true;
}

// Puts the DSP into its loader: register 6 written with 0 and read back.
bool loaderHandshake() {
    if (WriteRegister(kRegisterLoaderHandshake, 0) < 0) {
        return false;
    }
    qxplatform::sleepMilliseconds(kHandshakeWaitMilliseconds);
    if (ReadRegister(kRegisterLoaderHandshake) < 0) {
        return false;
    }
    qxplatform::sleepMilliseconds(kHandshakeWaitMilliseconds);
    return true;
}

bool writeSection(const FirmwareSection& section) {
    if (section.memory == DspMemoryKind::Data) {
        if (!SelectDspAddress(section.startAddress | kDataMemorySelect)) {
            return false;
        }
        for (const std::uint32_t word : section.words) {
            if (!WriteDspData(static_cast<std::uint16_t>(word))) {
                return false;
            }
        }
        return true;
    }
    if (!SelectDspAddress(section.startAddress)) {
        return false;
    }
    for (const std::uint32_t word : section.words) {
        if (!WriteProgramWordParts(word)) {
            return false;
        }
    }
    return true;
}

// The word at program address 0, with a pause after each request. An image without one gets
// 0, the value every other word was cleared to.
bool writeStartWord(std::uint32_t word) {
    if (!SelectDspAddress(0)) {
        return false;
    }
    qxplatform::sleepMilliseconds(kRegisterPauseMilliseconds);
    if (!WriteDspData(static_cast<std::uint16_t>(word >> kProgramUpperShift))) {
        return false;
    }
    qxplatform::sleepMilliseconds(kRegisterPauseMilliseconds);
    if (!WriteDspData(static_cast<std::uint16_t>(word & kProgramLowerMask))) {
        return false;
    }
    qxplatform::sleepMilliseconds(kRegisterPauseMilliseconds);
    return true;
}

} // namespace

extern "C" {

QX_API TCardResult download(const char* path) {
    const auto text = readImageFile(path);
    if (!text) {
        return crFileError;
    }
    const FirmwareImageParse parse = ParseFirmwareImage(*text);
    if (!parse.image) {
        return crFileError;
    }
    const FirmwareImage& image = *parse.image;
    if (!clearMemories()) {
        return crLinkError;
    }
    QX_HardRst();
    if (!loaderHandshake()) {
        return crLinkError;
    }
    for (const FirmwareSection& section : image.sections) {
        if (!writeSection(section)) {
            return crLinkError;
        }
    }
    if (!writeStartWord(image.startWord.value_or(0))) {
        return crLinkError;
    }
    return QX_Reset();
}

} // extern "C"
