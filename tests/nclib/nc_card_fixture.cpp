/*
 * Brings the library and the simulated card to a known state around each test, and lets a test
 * write its input files and read the results back. The constructor resets the run state, points
 * KELMOR_HOME at the temporary folder and hooks message boxes before it opens and resets the card;
 * the destructor undoes the first three. Table settings are written as one base text and then
 * changed key by key.
 */
#include "nc_card_fixture.h"

#include "platform/ini_file.h"
#include "platform/message_hooks.h"
#include "qx820.h"

#include <algorithm>
#include <cstdlib>

namespace nctest {

NcCardTest::NcCardTest() {
    palvane::resetRunState();
    setenv("KELMOR_HOME", dir.path().c_str(), 1);
    // The hook holds this, so the destructor replaces it with an empty one before boxes is
    // destroyed.
    qxplatform::installMessageBoxHook(
        [this](const std::string& text, const std::string& caption, unsigned flags) {
            boxes.push_back({text, caption, flags});
            return qxplatform::defaultMessageBoxAnswer(flags);
        });
    QX_Open();
    QX_Reset();
    log().clear();
}

NcCardTest::~NcCardTest() {
    palvane::resetRunState();
    qxplatform::installMessageBoxHook({});
    unsetenv("KELMOR_HOME");
}

void NcCardTest::writeSettings(const std::string& contents) const {
    dir.write("XYTable.ini", contents);
}

void NcCardTest::writeTableSettings(const std::vector<Setting>& settings) const {
    writeSettings("[Default Parameters]\r\nRapid Speed=3000\r\nServo Cycle=200\r\n"
                  "[Initial]\r\nMotion Acceleration=60000\r\n"
                  "[Map Axes]\r\nx=1\r\ny=2\r\n"
                  "[Axis 1]\r\nEquivalent=0.01\r\nMap_a=100\r\n"
                  "[Axis 2]\r\nEquivalent=0.01\r\nMap_b=100\r\n");
    qxplatform::IniFile file(dir.file("XYTable.ini"));
    for (const Setting& setting : settings) {
        file.writeString(setting.section, setting.key, setting.value);
    }
}

std::string NcCardTest::setting(const std::string& section, const std::string& key) const {
    return qxplatform::IniFile(dir.file("XYTable.ini")).readString(section, key, "");
}

TErrorInfo NcCardTest::errorInfo() const {
    TErrorInfo info{nullptr, -1};
    GetErrorInfo(&info);
    return info;
}

std::string NcCardTest::writeProgram(const std::string& name, const std::string& text) const {
    dir.write(name, text);
    return dir.file(name);
}

bool containsInOrder(const std::vector<std::uint16_t>& logged,
                     const std::vector<std::uint16_t>& expected) {
    auto position = logged.begin();
    for (const std::uint16_t code : expected) {
        position = std::find(position, logged.end(), code);
        if (position == logged.end()) {
            return false;
        }
        // Steps past the match, so one logged entry cannot stand for two equal expected codes: {1,
        // 2} does not contain {1, 1}, but {1, 2, 1} does.
        ++position;
    }
    return true;
}

} // namespace nctest
