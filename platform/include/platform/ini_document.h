// The text of an initialisation file with the Windows profile rules that stored files rely
// on: section and key names compared without case, the first match wins, names and values
// trimmed, every other line kept as it is. Parsing never fails: what is not a section or a
// key line is kept and ignored.
#pragma once

#include "platform/export.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qxplatform {

class QXPLATFORM_API IniDocument {
public:
    IniDocument() = default;
    // The document of a file's text; a UTF-8 byte-order mark before the first line is kept
    // apart from the lines.
    static IniDocument parse(std::string_view text);
    // The text to store: the kept lines with the line end the file had (CR LF for a new one),
    // after the byte-order mark when the file began with one.
    std::string serialize() const;

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // Changes the first matching key in place; a missing key goes after the section's last
    // key line, a missing section to the end of the text.
    void setValue(std::string_view section, std::string_view key, std::string_view value);
    bool hasSection(std::string_view section) const;
    std::vector<std::string> sectionNames() const;
    std::vector<std::string> keyNames(std::string_view section) const;
    void eraseSection(std::string_view section);
    void deleteKey(std::string_view section, std::string_view key);

private:
    // One line of the text; its name and value are places in the text, so that a large
    // file costs one string a line.
    struct Line {
        std::string text;
        std::uint32_t nameStart = 0, nameLength = 0;   // the section or key name, trimmed
        std::uint32_t valueStart = 0, valueLength = 0; // the value of a key line, trimmed
        bool isSection = false;
        bool isKey = false;
        std::string_view name() const {
            return std::string_view(text).substr(nameStart, nameLength);
        }
        std::string_view value() const {
            return std::string_view(text).substr(valueStart, valueLength);
        }
    };
    static Line classify(std::string text);
    // Index of the first section line with this name, or npos.
    std::size_t findSection(std::string_view section) const;
    // One past the last line of the section that starts at sectionLine.
    std::size_t sectionEnd(std::size_t sectionLine) const;
    std::size_t findKey(std::size_t sectionLine, std::string_view key) const;

    std::vector<Line> lines_;
    std::string lineEnd_ = "\r\n";
    bool byteOrderMark_ = false;
};

} // namespace qxplatform
