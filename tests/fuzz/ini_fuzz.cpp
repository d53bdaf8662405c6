// Feeds arbitrary text to the INI reader: it must never crash or read out of bounds, and a
// value written into any text must read back the same after storing and reading again.
#include "platform/ini_document.h"
#include "platform/number_format.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    qxplatform::IniDocument document = qxplatform::IniDocument::parse(text);
    for (const auto& section : document.sectionNames()) {
        for (const auto& key : document.keyNames(section)) {
            if (const auto value = document.value(section, key)) {
                (void)qxplatform::parseInteger(*value);
                (void)qxplatform::parseReal(*value);
            }
        }
    }
    document.setValue("Fuzz Section", "Fuzz Key", "42");
    const auto again = qxplatform::IniDocument::parse(document.serialize());
    if (again.value("fuzz section", "FUZZ KEY") != "42") {
        std::abort();
    }
    return 0;
}
