// One QApplication for the whole window-test program, made before the first test runs and
// destroyed when the tests end (the program's main comes from GoogleTest, so a global test
// environment does both). Destroyed later, by the exit handlers, the application crashes in
// Qt's input devices once tests have sent mouse events.
#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

class QtApplicationEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        if (QApplication::instance() == nullptr) {
            application_ = std::make_unique<QApplication>(argc_, argv_);
        }
    }
    void TearDown() override { application_.reset(); }

private:
    int argc_ = 1;
    char programName_[16] = "console_tests";
    char* argv_[2] = {programName_, nullptr};
    std::unique_ptr<QApplication> application_;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

} // namespace
