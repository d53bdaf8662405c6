// G-code programs generated for the benchmarks, in memory or straight into a file (so that
// a program of ten million blocks never sits whole in the benchmark's memory).
#pragma once

#include <cstdint>
#include <string>

namespace qxbench {

// Blocks as a CAM system writes them: block numbers, blanks between words, lines and arcs by
// centre and by radius, feeds; the last block is M30.
std::string camProgram(std::int64_t blocks);
bool writeCamProgram(const std::string& path, std::int64_t blocks);

// A program for a run in simulation mode: moves of a few units at a high feed in cycles of
// five blocks (line, G02 by radius, G03 by centre, two G91 lines), so that the simulated card
// runs a segment in a servo cycle or two; the first block sets the feed, the last is M30.
// (Moves shorter than one unit would run at the crawl speed of a block near its last end.)
bool writeSimulationProgram(const std::string& path, std::int64_t blocks);

// Writes the text to the file; false when it cannot be written whole.
bool writeFile(const std::string& path, const std::string& text);

// The number of blocks the benchmarks run: QX_BENCH_BLOCKS when it is set, otherwise
// `standard`.
std::int64_t benchmarkBlocks(std::int64_t standard);

} // namespace qxbench
