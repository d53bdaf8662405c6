/*
 * Turns profile text into a list of classified lines, edits that list and writes it back. Parsing
 * cuts the text at its newlines and passes each line to classify, which records where a section
 * name, or a key and its value, lies in it. Lookups go through findSection and then findKey, which
 * looks no further than the next section line. Edits build their new lines through classify too,
 * so the recorded places match the text and a later lookup finds them. Lines that are neither
 * section nor key stay in the list, so storing writes them back in their old order.
 */
#include "ini_document.h"

#include "platform/byte_order_mark.h"

#include <algorithm>
#include <cctype>
#include <tuple>
#include <utility>

namespace qxplatform {
namespace {

constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

// Strips spaces and tabs only; a text of nothing else becomes empty. Callers' names pass through
// here because the stored names they are compared with are trimmed too.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// Compares byte by byte. The unsigned char parameters matter: std::tolower is undefined for the
// negative values that bytes above 0x7F have where char is signed.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

} // namespace

namespace {

// Where the trimmed part of text[start, start + length) lies.
std::pair<std::uint32_t, std::uint32_t> trimmedSpan(std::string_view text, std::size_t start,
                                                    std::size_t length) {
    // The result counts from the start of the whole text, not of the part, so it can be stored in
    // a Line as it is. A blank part gives length 0.
    const std::string_view part = text.substr(start, length);
    const auto first = part.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {static_cast<std::uint32_t>(start), 0};
    }
    const auto last = part.find_last_not_of(" \t");
    return {static_cast<std::uint32_t>(start + first),
            static_cast<std::uint32_t>(last - first + 1)};
}

} // namespace

// Decides what a line is from its first character after blanks. For "  [ Axis ] x" the content
// starts at 2 and its ']' is at 7, so the span tried is 6 characters from 3, which trims to "Axis"
// at 4; what follows the bracket is ignored. A line that opens with '[' but has no ']' is neither
// section nor key, even with an '=' in it.
IniDocument::Line IniDocument::classify(std::string text) {
    Line line;
    const std::string_view whole(text);
    const auto [contentStart, contentLength] = trimmedSpan(whole, 0, whole.size());
    const std::string_view content = whole.substr(contentStart, contentLength);
    if (content.size() >= 2 && content.front() == '[') {
        const auto close = content.find(']');
        if (close != std::string_view::npos) {
            line.isSection = true;
            std::tie(line.nameStart, line.nameLength) =
                trimmedSpan(whole, contentStart + 1, close - 1);
        }
    } else if (!content.empty() && content.front() != ';') {
        // The first '=' divides the line, so "a=b=c" is key "a" with value "b=c".
        const auto equals = content.find('=');
        if (equals != std::string_view::npos) {
            line.isKey = true;
            std::tie(line.nameStart, line.nameLength) = trimmedSpan(whole, contentStart, equals);
            std::tie(line.valueStart, line.valueLength) =
                trimmedSpan(whole, contentStart + equals + 1, content.size() - equals - 1);
        }
    }
    // Moved last, since whole and content are views into text. The places are offsets, so they
    // stay right after the move.
    line.text = std::move(text);
    return line;
}

IniDocument IniDocument::parse(std::string_view text) {
    IniDocument document;
    // A byte-order mark that an editor put before the first line is no part of it; the text
    // keeps it when it is stored.
    if (text.starts_with(kUtf8ByteOrderMark)) {
        document.byteOrderMark_ = true;
        text.remove_prefix(kUtf8ByteOrderMark.size());
    }
    const auto firstNewline = text.find('\n');
    if (firstNewline != std::string_view::npos) {
        // The first newline decides for the whole document: a file with mixed line ends is stored
        // with this one throughout.
        document.lineEnd_ = firstNewline > 0 && text[firstNewline - 1] == '\r' ? "\r\n" : "\n";
    }
    // One allocation for the lines of even a large file.
    document.lines_.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) +
                            1);
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        const bool lastLine = end == std::string_view::npos;
        if (lastLine) {
            end = text.size();
        }
        std::string_view lineText = text.substr(start, end - start);
        if (!lineText.empty() && lineText.back() == '\r') {
            lineText.remove_suffix(1);
        }
        document.lines_.push_back(classify(std::string(lineText)));
        // For a last line without a newline this passes the size and ends the loop. A text that
        // ends in a newline gets no extra empty line.
        start = end + 1;
    }
    return document;
}

// Every line gets a line end, also a last one that had none when it was parsed.
std::string IniDocument::serialize() const {
    std::size_t size = 0;
    for (const Line& line : lines_) {
        size += line.text.size() + lineEnd_.size();
    }
    std::string text;
    text.reserve(size + kUtf8ByteOrderMark.size());
    if (byteOrderMark_) {
        text = kUtf8ByteOrderMark;
    }
    for (const Line& line : lines_) {
        text += line.text;
        text += lineEnd_;
    }
    return text;
}

std::size_t IniDocument::findSection(std::string_view section) const {
    const std::string wanted = trimmed(section);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].isSection && sameName(lines_[i].name(), wanted)) {
            return i;
        }
    }
    return kNotFound;
}

// For the last section this is the number of lines, so the result serves as an exclusive bound but
// not always as an index.
std::size_t IniDocument::sectionEnd(std::size_t sectionLine) const {
    std::size_t i = sectionLine + 1;
    while (i < lines_.size() && !lines_[i].isSection) {
        ++i;
    }
    return i;
}

std::size_t IniDocument::findKey(std::size_t sectionLine, std::string_view key) const {
    const std::string wanted = trimmed(key);
    const std::size_t end = sectionEnd(sectionLine);
    for (std::size_t i = sectionLine + 1; i < end; ++i) {
        if (lines_[i].isKey && sameName(lines_[i].name(), wanted)) {
            return i;
        }
    }
    return kNotFound;
}

std::optional<std::string> IniDocument::value(std::string_view section,
                                              std::string_view key) const {
    const std::size_t sectionLine = findSection(section);
    if (sectionLine == kNotFound) {
        return std::nullopt;
    }
    const std::size_t keyLine = findKey(sectionLine, key);
    if (keyLine == kNotFound) {
        return std::nullopt;
    }
    // A key with nothing after its '=' gives an empty string, which callers can tell from the
    // nullopt of a missing key.
    return std::string(lines_[keyLine].value());
}

void IniDocument::setValue(std::string_view section, std::string_view key, std::string_view value) {
    const std::string keyName = trimmed(key);
    std::size_t sectionLine = findSection(section);
    if (sectionLine == kNotFound) {
        // A blank line sets the new section apart, unless the document is empty or already ends in
        // one.
        if (!lines_.empty() && !trimmed(lines_.back().text).empty()) {
            lines_.push_back(classify(std::string()));
        }
        std::string header = "[";
        header += trimmed(section);
        header += ']';
        lines_.push_back(classify(std::move(header)));
        sectionLine = lines_.size() - 1;
    }
    const std::size_t keyLine = findKey(sectionLine, keyName);
    if (keyLine != kNotFound) {
        // The key keeps its stored spelling, while blanks around it and the '=' go: setting "Speed
        // = 5" to 7 under the name "speed" gives "Speed=7".
        lines_[keyLine] = classify(std::string(lines_[keyLine].name()) + "=" + std::string(value));
        return;
    }
    // After the last key of the section, so blank lines before the next section stay there.
    std::size_t insertAt = sectionLine + 1;
    const std::size_t end = sectionEnd(sectionLine);
    for (std::size_t i = sectionLine + 1; i < end; ++i) {
        if (lines_[i].isKey) {
            // With "[A]", "x=1", "" and "[B]" at 0 to 3, this gives 2, ahead of the blank line. A
            // section without keys takes the new one right under its header.
            insertAt = i + 1;
        }
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt),
                  classify(keyName + "=" + std::string(value)));
}

bool IniDocument::hasSection(std::string_view section) const {
    return findSection(section) != kNotFound;
}

// Names come in file order, and a section that occurs twice is listed twice.
std::vector<std::string> IniDocument::sectionNames() const {
    std::vector<std::string> names;
    for (const Line& line : lines_) {
        if (line.isSection) {
            names.emplace_back(line.name());
        }
    }
    return names;
}

std::vector<std::string> IniDocument::keyNames(std::string_view section) const {
    std::vector<std::string> names;
    const std::size_t sectionLine = findSection(section);
    // A missing section gives the same empty list as one without keys; hasSection tells them
    // apart.
    if (sectionLine == kNotFound) {
        return names;
    }
    const std::size_t end = sectionEnd(sectionLine);
    for (std::size_t i = sectionLine + 1; i < end; ++i) {
        if (lines_[i].isKey) {
            names.emplace_back(lines_[i].name());
        }
    }
    return names;
}

void IniDocument::eraseSection(std::string_view section) {
    const std::size_t sectionLine = findSection(section);
    if (sectionLine == kNotFound) {
        return;
    }
    // Comments and blank lines up to the next section line go too. Only the first section of this
    // name is removed, so a later one with the same name is found from then on.
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(sectionLine),
                 lines_.begin() + static_cast<std::ptrdiff_t>(sectionEnd(sectionLine)));
}

void IniDocument::deleteKey(std::string_view section, std::string_view key) {
    const std::size_t sectionLine = findSection(section);
    if (sectionLine == kNotFound) {
        return;
    }
    const std::size_t keyLine = findKey(sectionLine, key);
    if (keyLine != kNotFound) {
        // Only the first match goes; a second line with the same key in this section then supplies
        // the value.
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(keyLine));
    }
}

} // namespace qxplatform
