// The labels of a program, found in one pass over its text: a label names the first line
// that holds "N" and the label in decimal anywhere in it (a plain substring test, so label 1
// also names a line holding N10). Built on the first look-up, so a program without calls
// pays nothing; every look-up after that costs the same however far down the label is.
#pragma once

#include "program_text.h"

#include <cstdint>
#include <optional>
#include <unordered_map>

namespace palvane {

class LabelIndex {
public:
    explicit LabelIndex(const ProgramText& program) : program_(program) {}

    // The line (0-based) that the label names, or -1: the same line as
    // ProgramText::findLabelLine. Throws std::bad_alloc when the index does not fit.
    std::int32_t lineOf(std::int32_t label);

private:
    void build();

    const ProgramText& program_;
    std::optional<std::unordered_map<std::int32_t, std::int32_t>> lines_;
};

} // namespace palvane
