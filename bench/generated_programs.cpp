/*
 * Generates G-code text one line at a time and hands each line to a sink, which decides where the
 * text goes. A sink that returns false ends the generation early, so a failed write does not
 * format the remaining blocks. The in-memory form appends to a string, while the file forms
 * collect lines in a buffer and write it out in pieces of about a megabyte.
 */
#include "generated_programs.h"

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace qxbench {

namespace {

constexpr std::size_t kFlushBytes = std::size_t{1} << 20;

using LineSink = std::function<bool(const char* line)>;

void camLines(std::int64_t blocks, const LineSink& sink) {
    char line[128];
    double x = 0.0;
    double y = 0.0;
    for (std::int64_t i = 0; i < blocks - 1; ++i) {
        // Runs from -6 to 6 in steps of 0.125, so the radius 12.5 + step below stays between 6.5
        // and 18.5.
        const double step = 0.125 * static_cast<double>(i % 97) - 6.0;
        switch (i % 4) {
        case 0:
            std::snprintf(line, sizeof line, "N%d G01 X%.3f Y%.3f F%d\r\n",
                          static_cast<int>(i % 99999 + 1), x + step, y - step,
                          static_cast<int>(300 + i % 1200));
            break;
        case 1:
            std::snprintf(line, sizeof line, "G02 X%.3f Y%.3f I%.3f J%.3f\r\n", x + 2 * step, y,
                          step, -0.5 * step);
            break;
        case 2: std::snprintf(line, sizeof line, "G01 X%.4f Y%.4f\r\n", x - step, y + step); break;
        default:
            std::snprintf(line, sizeof line, "G03 X%.3f Y%.3f R%.2f F%d\r\n", x, y + step,
                          12.5 + step, 800);
            break;
        }
        if (!sink(line)) {
            return;
        }
        x += 0.01;
        y -= 0.005;
    }
    sink("M30\r\n");
}

// The first line and M30 frame the loop, which adds blocks - 2 lines: for 10 blocks, i runs from 5
// to 12.
void simulationLines(std::int64_t blocks, const LineSink& sink) {
    if (!sink("G90 G01 X0 Y0 F600000\r\n")) {
        return;
    }
    char line[96];
    for (std::int64_t i = 5; i < blocks + 3; ++i) {
        const int x = static_cast<int>(4 * ((i / 5) % 10));
        switch (i % 5) {
        case 0:
            // G90 is needed again because the previous cycle ended in G91. With x = 4 the cycle
            // visits X4, X6 and X8, then goes back to X6 Y2 and down to X6 Y0.
            std::snprintf(line, sizeof line, "N%d G90 G01 X%d Y0\r\n", static_cast<int>(i % 99999),
                          x);
            break;
        case 1: std::snprintf(line, sizeof line, "G02 X%d Y0 R1\r\n", x + 2); break;
        case 2: std::snprintf(line, sizeof line, "G03 X%d Y0 I1 J0\r\n", x + 4); break;
        case 3: std::snprintf(line, sizeof line, "G91 G01 X-2 Y2\r\n"); break;
        default: std::snprintf(line, sizeof line, "Y-2\r\n"); break;
        }
        if (!sink(line)) {
            return;
        }
    }
    sink("M30\r\n");
}

// Writes the lines to the file in large pieces.
bool writeLines(const std::string& path, const std::function<void(const LineSink&)>& lines) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    std::string pending;
    pending.reserve(kFlushBytes + 256);
    bool ok = true;
    const auto flush = [&] {
        // After one failed write ok stays false and nothing more is written.
        ok = ok && std::fwrite(pending.data(), 1, pending.size(), file) == pending.size();
        pending.clear();
        return ok;
    };
    lines([&](const char* line) {
        pending += line;
        return pending.size() < kFlushBytes || flush();
    });
    flush();
    // The file is closed even after a failure, and fclose can itself report data that did not
    // reach the file.
    return std::fclose(file) == 0 && ok;
}

} // namespace

std::string camProgram(std::int64_t blocks) {
    std::string text;
    text.reserve(static_cast<std::size_t>(blocks) * 36);
    camLines(blocks, [&text](const char* line) {
        text += line;
        return true;
    });
    return text;
}

bool writeCamProgram(const std::string& path, std::int64_t blocks) {
    return writeLines(path, [blocks](const LineSink& sink) { camLines(blocks, sink); });
}

bool writeSimulationProgram(const std::string& path, std::int64_t blocks) {
    return writeLines(path, [blocks](const LineSink& sink) { simulationLines(blocks, sink); });
}

bool writeFile(const std::string& path, const std::string& text) {
    return writeLines(path, [&text](const LineSink& sink) { sink(text.c_str()); });
}

std::int64_t benchmarkBlocks(std::int64_t standard) {
    const char* value = std::getenv("QX_BENCH_BLOCKS");
    if (value == nullptr || value[0] == '\0') {
        return standard;
    }
    const long long blocks = std::atoll(value);
    // Text that is not a number parses as 0, and "1e6" as 1, so both fall back to the standard
    // length.
    return blocks > 1 ? blocks : standard;
}

} // namespace qxbench
