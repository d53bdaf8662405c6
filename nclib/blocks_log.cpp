#include "blocks_log.h"

#include "platform/number_format.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace palvane {

namespace {

constexpr char kLineEnd[] = "\r\n";
// Gathered lines are appended once this much has come together.
constexpr std::size_t kFlushThreshold = 1 << 16;

constexpr char kBlankField[kBlockTextWidth + 1] =
    "                                                  ";
static_assert(kBlankField[kBlockTextWidth - 1] == ' ');

// The longest padding, three numbers with their blanks, a segment number and the line end.
constexpr std::size_t kLineTailChars =
    kBlockTextWidth + 3 * (qxplatform::kGeneralRealMaxChars + 1) + 24;

// Everything of a log line after its text: the padding of a text shorter than the field, X,
// Y, Z and the segment number, and the line end. Written into one buffer so that the pending
// lines grow twice per block (text, then this) instead of once per field.
std::size_t writeLineTail(char (&tail)[kLineTailChars], std::size_t textLength, double x, double y,
                          double z, long segment) {
    char* end = tail;
    if (textLength < kBlockTextWidth) {
        // A whole field of blanks is copied (a fixed size copies without a call); the numbers
        // overwrite what the text does not need.
        std::memcpy(end, kBlankField, kBlockTextWidth);
        end += kBlockTextWidth - textLength;
    } else if (textLength > kBlockTextWidth) {
        // Glued to a text longer than the field, X would read as the text's tail.
        *end++ = ' ';
    }
    for (const double value : {x, y, z}) {
        end = qxplatform::writeGeneralReal(end, value);
        *end++ = ' ';
    }
    end = std::to_chars(end, tail + kLineTailChars - 2, segment).ptr;
    *end++ = kLineEnd[0];
    *end++ = kLineEnd[1];
    return static_cast<std::size_t>(end - tail);
}

void appendLine(std::string& lines, std::string_view text, double x, double y, double z,
                long segment) {
    char tail[kLineTailChars];
    const std::size_t tailLength = writeLineTail(tail, text.size(), x, y, z, segment);
    lines.append(text);
    lines.append(tail, tailLength);
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The next blank-separated field after position at.
std::string_view nextField(std::string_view line, std::size_t& at) {
    while (at < line.size() && isBlank(line[at])) {
        ++at;
    }
    const std::size_t start = at;
    while (at < line.size() && !isBlank(line[at])) {
        ++at;
    }
    return line.substr(start, at - start);
}

// X, Y, Z and the segment number, each after blanks, from position at on.
bool readNumbers(std::string_view line, std::size_t& at, BlockLogEntry& entry) {
    for (double* value : {&entry.x, &entry.y, &entry.z}) {
        const auto parsed = qxplatform::parseReal(nextField(line, at));
        if (!parsed) {
            return false;
        }
        *value = *parsed;
    }
    const std::string_view segment = nextField(line, at);
    const auto result =
        std::from_chars(segment.data(), segment.data() + segment.size(), entry.segment);
    return !segment.empty() && result.ec == std::errc{} &&
           result.ptr == segment.data() + segment.size();
}

constexpr std::size_t kNumbersPerLine = 4;

// Where the last `count` blank-separated fields of the line begin (0 when it has fewer).
std::size_t startOfLastFields(std::string_view line, std::size_t count) {
    std::size_t at = line.size();
    for (std::size_t field = 0; field < count; ++field) {
        while (at > 0 && isBlank(line[at - 1])) {
            --at;
        }
        if (at == 0) {
            return 0;
        }
        while (at > 0 && !isBlank(line[at - 1])) {
            --at;
        }
    }
    return at;
}

} // namespace

void deleteBlocksLog(const NCRunState& state) {
    std::remove(state.BlocksFileName.c_str());
}

bool createEmptyBlocksLog(NCRunState& state) {
    state.BlocksLogPending.clear();
    BlocksLogGuard guard(state);
    std::FILE* file = std::fopen(state.BlocksFileName.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    return std::fclose(file) == 0;
}

void appendBlockLine(NCRunState& state, const char* blockText) {
    std::string& pending = state.BlocksLogPending;
    appendLine(pending, blockText != nullptr ? blockText : "", state.CardTarget[0],
               state.CardTarget[1], state.CardTarget[2], state.SegmentCounter);
    if (pending.size() >= kFlushThreshold) {
        flushBlocksLog(state);
    }
}

void flushBlocksLog(NCRunState& state) {
    if (state.BlocksLogPending.empty()) {
        return;
    }
    BlocksLogGuard guard(state);
    if (std::FILE* file = std::fopen(state.BlocksFileName.c_str(), "ab")) {
        std::fwrite(state.BlocksLogPending.data(), 1, state.BlocksLogPending.size(), file);
        std::fclose(file);
    }
    state.BlocksLogPending.clear();
}

std::optional<BlockLogEntry> parseBlockLogLine(std::string_view line) {
    BlockLogEntry entry;
    const std::size_t fieldEnd = std::min(line.size(), kBlockTextWidth);
    std::size_t at = fieldEnd;
    const bool numbersAfterField = readNumbers(line, at, entry);
    if (numbersAfterField && nextField(line, at).empty()) {
        entry.text.assign(line.substr(0, fieldEnd));
        return entry;
    }
    // A text longer than the field runs up to the blank before the last four fields.
    const std::size_t numbers = startOfLastFields(line, kNumbersPerLine);
    if (numbers > kBlockTextWidth + 1 && isBlank(line[numbers - 1])) {
        BlockLogEntry longer;
        at = numbers;
        if (readNumbers(line, at, longer)) {
            longer.text.assign(line.substr(0, numbers - 1));
            return longer;
        }
    }
    // Whatever follows the numbers is skipped.
    if (numbersAfterField) {
        entry.text.assign(line.substr(0, fieldEnd));
        return entry;
    }
    return std::nullopt;
}

std::string formatBlockLogLine(const BlockLogEntry& entry) {
    std::string line;
    appendLine(line, entry.text, entry.x, entry.y, entry.z, entry.segment);
    return line;
}

} // namespace palvane
