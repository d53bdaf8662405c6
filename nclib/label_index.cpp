#include "label_index.h"

#include <cstring>
#include <limits>
#include <string_view>

namespace palvane {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr std::int64_t kLargestLabel = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kSmallestLabel = std::numeric_limits<std::int32_t>::min();

} // namespace

void LabelIndex::build() {
    lines_.emplace();
    auto& lines = *lines_;
    for (std::size_t index = 0; index < program_.lineCount(); ++index) {
        const std::string_view line = program_.line(index);
        const auto lineNumber = static_cast<std::int32_t>(index);
        for (std::size_t at = line.find('N'); at != std::string_view::npos;
             at = line.find('N', at + 1)) {
            // "N" followed by a decimal number names every label whose decimal text starts
            // the number: N123 names 1, 12 and 123. A label's text never has a leading zero,
            // so after a leading 0 only label 0 is named.
            std::size_t digit = at + 1;
            const bool negative = digit < line.size() && line[digit] == '-';
            digit += negative ? 1 : 0;
            std::int64_t value = 0;
            for (std::size_t first = digit; digit < line.size() && isDigit(line[digit]); ++digit) {
                value = value * 10 + (line[digit] - '0');
                const std::int64_t label = negative ? -value : value;
                if (label > kLargestLabel || label < kSmallestLabel || (negative && value == 0)) {
                    break;
                }
                // The first line keeps the label: the search runs from the top.
                lines.try_emplace(static_cast<std::int32_t>(label), lineNumber);
                if (digit == first && line[digit] == '0') {
                    break;
                }
            }
        }
    }
}

std::int32_t LabelIndex::lineOf(std::int32_t label) {
    if (!lines_) {
        build();
    }
    const auto found = lines_->find(label);
    return found != lines_->end() ? found->second : -1;
}

} // namespace palvane
