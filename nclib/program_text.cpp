#include "program_text.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string.h>

namespace palvane {

ProgramText ProgramText::normalize(std::vector<char> raw) {
    ProgramText program;
    const std::size_t size = raw.size();
    // One byte more for the terminator of a last line without a line end.
    raw.push_back('\0');
    char *text = raw.data();
    std::size_t out = 0;
    std::size_t lineStart = 0;
    bool lineOpen = false;
    program.lineStarts_.reserve(size / 16 + 1);
    for (std::size_t in = 0; in < size; ++in) {
        char c = text[in];
        if (c == '\n' || c == '\r') {
            if (c == '\r' && in + 1 < size && text[in + 1] == '\n') {
                ++in;
            }
            program.lineStarts_.push_back(lineStart);
            text[out++] = '\0';
            lineStart = out;
            lineOpen = false;
            continue;
        }
        lineOpen = true;
        if (c == ' ') {
            continue;
        }
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        text[out++] = c;
    }
    if (lineOpen) {
        program.lineStarts_.push_back(lineStart);
        text[out++] = '\0';
    }
    raw.resize(out);
    program.buffer_ = std::move(raw);
    return program;
}

std::size_t ProgramText::lineLength(std::size_t index) const {
    const std::size_t end =
        index + 1 < lineStarts_.size() ? lineStarts_[index + 1] : buffer_.size();
    return end - lineStarts_[index] - 1;
}

bool ProgramText::hasProgramEnd() const {
    // Lines are separated by zero bytes, so no match spans two lines.
    const char *data = buffer_.data();
    return memmem(data, buffer_.size(), "M30", 3) != nullptr ||
           memmem(data, buffer_.size(), "M02", 3) != nullptr;
}

std::int32_t ProgramText::lineOfOffset(std::size_t offset) const {
    const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    return static_cast<std::int32_t>(after - lineStarts_.begin()) - 1;
}

std::int32_t ProgramText::findLabelLine(std::int32_t label) const {
    char pattern[16] = {'N'};
    const auto [end, ec] = std::to_chars(pattern + 1, pattern + sizeof pattern, label);
    if (ec != std::errc() || buffer_.empty()) {
        return -1;
    }
    const auto length = static_cast<std::size_t>(end - pattern);
    const void *found = memmem(buffer_.data(), buffer_.size(), pattern, length);
    if (found == nullptr) {
        return -1;
    }
    return lineOfOffset(
        static_cast<std::size_t>(static_cast<const char *>(found) - buffer_.data()));
}

} // namespace palvane
