// The host's questions while a program runs: which block the card executes now (matched in
// "Blocks.txt" by segment number) and where the table axes actually are.
#include "axis_mapping.h"
#include "blocks_log.h"
#include "export_door.h"
#include "export_guard.h"
#include "palvane.h"
#include "qx820.h"
#include "run_state.h"

#include "platform/ini_file.h"
#include "platform/message_hooks.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace palvane {

namespace {

constexpr const char* kBadLogText = "文件“Blocks.txt”出错\r\n请关闭程序并删除该文件后再试！";
constexpr const char* kBadLogCaption = "Tarvex雕刻机";
constexpr std::int32_t kLargestBlockCapacity = 255;

std::vector<std::string> readLines(std::ifstream& file) {
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

void copyBlockText(unsigned char* block, std::int32_t capacity, const std::string& text) {
    const auto length = static_cast<std::size_t>(std::clamp(capacity, 0, kLargestBlockCapacity));
    const std::size_t copied = std::min(length, text.size());
    block[0] = static_cast<unsigned char>(copied);
    std::memcpy(block + 1, text.data(), copied);
}

// From the matching line on, every line written again from its fields; a line that could not
// be read stays as it was. The file is replaced as a whole, so it is never left half written.
void keepFrom(const NCRunState& state, const std::vector<std::string>& lines, std::size_t first) {
    std::string contents;
    for (std::size_t index = first; index < lines.size(); ++index) {
        if (const auto entry = parseBlockLogLine(lines[index])) {
            contents += formatBlockLogLine(*entry);
        } else {
            contents += lines[index];
            contents += "\r\n";
        }
    }
    qxplatform::writeFileAtomically(state.BlocksFileName, contents);
}

} // namespace

bool findRunningBlock(NCRunState& state, std::uint16_t segmentNumber, BlockLogEntry& found) {
    flushBlocksLog(state);
    BlocksLogGuard guard(state);
    {
        std::ifstream probe(state.BlocksFileName, std::ios::binary);
        if (!probe) {
            std::ofstream create(state.BlocksFileName, std::ios::binary);
        }
    }
    std::ifstream file(state.BlocksFileName, std::ios::binary);
    if (!file) {
        return false;
    }
    const std::vector<std::string> lines = readLines(file);
    file.close();
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const auto entry = parseBlockLogLine(lines[index]);
        if (!entry) {
            qxplatform::showMessageBox(kBadLogText, kBadLogCaption,
                                       qxplatform::kMbOk | qxplatform::kMbIconError);
            continue;
        }
        if (static_cast<std::int16_t>(entry->segment) == static_cast<std::int16_t>(segmentNumber)) {
            found = *entry;
            keepFrom(state, lines, index);
            return true;
        }
    }
    return false;
}

} // namespace palvane

using namespace palvane;

extern "C" {

namespace {

// An empty text and the point 0 (what GetBlock gives when it knows no block).
void getBlockUnknown(unsigned char* Block, double* X, double* Y, double* Z) {
    if (Block != nullptr) {
        Block[0] = 0;
    }
    for (double* value : {X, Y, Z}) {
        if (value != nullptr) {
            *value = 0.0;
        }
    }
}

void getBlock(unsigned char* Block, int32_t Capacity, double* X, double* Y, double* Z) {
    getBlockUnknown(Block, X, Y, Z);
    double* outputs[] = {X, Y, Z};
    std::uint16_t segmentNumber = 0;
    if (QX_GetMtnNm(&segmentNumber) != crOk) {
        return;
    }
    BlockLogEntry entry;
    if (!findRunningBlock(runState(), segmentNumber, entry)) {
        return;
    }
    if (Block != nullptr) {
        copyBlockText(Block, Capacity, entry.text);
    }
    const double values[] = {entry.x, entry.y, entry.z};
    for (int index = 0; index < 3; ++index) {
        if (outputs[index] != nullptr) {
            *outputs[index] = values[index];
        }
    }
}

} // namespace

PALVANE_API void GetBlock(unsigned char* Block, int32_t Capacity, double* X, double* Y, double* Z) {
    const ExportDoor door;
    if (!door.entered()) {
        // As when the card cannot say which block runs: no text, no point.
        getBlockUnknown(Block, X, Y, Z);
        return;
    }
    NCRunState& state = runState();
    guardExport(
        state.LineNo, [&] { getBlock(Block, Capacity, X, Y, Z); },
        [&state] { state.BlocksFileFree = 1; });
}

PALVANE_API void GetMachCoord(double* Coord) {
    // Turned away, the coordinates stay as the caller set them.
    const ExportDoor door;
    if (Coord == nullptr || !door.entered()) {
        return;
    }
    const NCRunState& state = runState();
    AxisPositions positions{};
    ReadAxisPositions(positions);
    for (int axis = 0; axis < kTableAxisCount; ++axis) {
        const int cardAxis = mappedCardAxis(state, axis);
        const double coordinate =
            cardAxis == 0
                ? 0.0
                : positions[static_cast<std::size_t>(cardAxis - 1)] * equivalentOf(state, cardAxis);
        // An axis turned round (a negative equivalent) at no pulses reads 0, not -0.
        Coord[axis] = coordinate + 0.0;
    }
}

} // extern "C"
