// An initialisation file on disk with the Windows profile behaviour: every read sees the
// file as it is now (a missing file reads as empty), every write changes one value and
// replaces the whole file atomically, so a crash never leaves half a file behind.
#pragma once

#include "ini_document.h"

#include <string>
#include <vector>

namespace qxplatform {

class IniFile {
public:
    explicit IniFile(std::string path);
    const std::string& path() const { return path_; }

    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // A whole number (decimal, or hexadecimal after "0x" or "$"); anything else gives the default.
    int readInteger(std::string_view section, std::string_view key, int defaultValue) const;
    // A decimal real with "." as decimal point; anything else gives the default.
    double readFloat(std::string_view section, std::string_view key, double defaultValue) const;
    // An integer other than 0 is true.
    bool readBool(std::string_view section, std::string_view key, bool defaultValue) const;
    bool sectionExists(std::string_view section) const;
    bool valueExists(std::string_view section, std::string_view key) const;
    std::vector<std::string> sectionNames() const;
    std::vector<std::string> keyNames(std::string_view section) const;

    // Each write returns false, leaving the file as it was, when it cannot be stored.
    bool writeString(std::string_view section, std::string_view key, std::string_view value);
    bool writeInteger(std::string_view section, std::string_view key, int value);
    // Reals in the general form (formatGeneralReal).
    bool writeFloat(std::string_view section, std::string_view key, double value);
    bool writeBool(std::string_view section, std::string_view key, bool value);
    bool eraseSection(std::string_view section);
    bool deleteKey(std::string_view section, std::string_view key);

    // The whole document, for callers that change many values and store them at once.
    IniDocument load() const;
    bool store(const IniDocument& document);

private:
    bool loadForWrite(IniDocument& document) const;

    std::string path_;
};

// Reads a whole file; an empty string when it cannot be read.
std::string readWholeFile(const std::string& path);
// Writes a whole file through a temporary file in the same directory and a rename.
bool writeFileAtomically(const std::string& path, std::string_view contents);

} // namespace qxplatform
