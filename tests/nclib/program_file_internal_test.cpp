// Reading a program file: a long file is read in pieces on several threads and must come
// back byte for byte, with room for the normalised text's terminator and padding.
#include "program_file.h"
#include "program_text.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

TEST(ProgramFile, FilesOfEverySizeAreReadByteForByte) {
    qxtest::TempDir dir;
    std::mt19937 random(31);
    // Empty, short, and long ones whose end falls inside, at and just after a piece.
    const std::size_t megabyte = std::size_t{1} << 20;
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4095},
                                   4 * megabyte - 1, 8 * megabyte, 9 * megabyte + 7}) {
        std::string text(size, '\0');
        for (char& c : text) {
            c = static_cast<char>(random());
        }
        dir.write("program.nc", text);
        palvane::ProgramBytes contents;
        ASSERT_TRUE(palvane::readProgramFile(dir.file("program.nc").c_str(), contents)) << size;
        ASSERT_EQ(contents.size(), size);
        EXPECT_TRUE(std::equal(contents.begin(), contents.end(), text.begin())) << size;
        EXPECT_GE(contents.capacity(), size + 1 + palvane::kProgramTextPadding);
    }
}

} // namespace
