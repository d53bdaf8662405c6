#include "blocks_log.h"

#include "platform/number_format.h"

#include <charconv>
#include <cstdio>

namespace palvane {

namespace {

constexpr const char* kLineEnd = "\r\n";
// Gathered lines are appended once this much has come together.
constexpr std::size_t kFlushThreshold = 1 << 16;

void appendNumbers(std::string& line, double x, double y, double z, long segment) {
    for (const double value : {x, y, z}) {
        line += qxplatform::formatGeneralReal(value);
        line += ' ';
    }
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, segment);
    line.append(digits, written.ptr);
    line += kLineEnd;
}

void appendPadded(std::string& line, std::string_view text) {
    line += text;
    if (text.size() < kBlockTextWidth) {
        line.append(kBlockTextWidth - text.size(), ' ');
    }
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
    appendPadded(pending, blockText != nullptr ? blockText : "");
    appendNumbers(pending, state.CardTarget[0], state.CardTarget[1], state.CardTarget[2],
                  state.SegmentCounter);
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
    const std::size_t textLength = std::min(line.size(), kBlockTextWidth);
    entry.text.assign(line.substr(0, textLength));
    std::size_t at = textLength;
    for (double* value : {&entry.x, &entry.y, &entry.z}) {
        const auto parsed = qxplatform::parseReal(nextField(line, at));
        if (!parsed) {
            return std::nullopt;
        }
        *value = *parsed;
    }
    const std::string_view segment = nextField(line, at);
    const auto result =
        std::from_chars(segment.data(), segment.data() + segment.size(), entry.segment);
    if (segment.empty() || result.ec != std::errc{} ||
        result.ptr != segment.data() + segment.size()) {
        return std::nullopt;
    }
    return entry;
}

std::string formatBlockLogLine(const BlockLogEntry& entry) {
    std::string line;
    appendPadded(line, entry.text);
    appendNumbers(line, entry.x, entry.y, entry.z, entry.segment);
    return line;
}

} // namespace palvane
