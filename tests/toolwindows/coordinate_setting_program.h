// A G-code program for the run tests of the table window and its run controller.
#pragma once

#include <string>

namespace kelmor {

// 60 blocks that only set the coordinates, each of which drains the card's list before it maps
// the axes anew, then a step of 1 along X: the run ends at X 60.5.
inline std::string coordinateSettingProgram() {
    std::string program;
    for (int block = 0; block < 60; ++block) {
        const std::string at = std::to_string(block) + ".5";
        program += "N" + std::to_string(block + 1) + " G92 X" + at + " Y" + at + " Z" + at + "\n";
    }
    return program + "N61 G91 G01 X1 F600\nN62 M30\n";
}

} // namespace kelmor
