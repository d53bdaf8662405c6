// An initialisation file on disk with the Windows profile behaviour: every read sees the
// file as it is now (a missing file reads as empty), every write replaces the whole file
// atomically, so a crash never leaves half a file behind. The values that one operation
// changes go in one write (writeValues), so that no crash leaves some of them old and some
// new. An existing file that may not be written (no write permission in its mode, or not a
// regular file) is refused, never replaced.
#pragma once

#include "platform/export.h"

#include "ini_document.h"

#include <string>
#include <vector>

namespace qxplatform {

// One value of a group write.
struct QXPLATFORM_API IniValue {
    std::string section;
    std::string key;
    std::string value;

    static IniValue text(std::string_view section, std::string_view key, std::string_view value);
    static IniValue integer(std::string_view section, std::string_view key, int value);
    // A real in the general form (formatGeneralReal).
    static IniValue real(std::string_view section, std::string_view key, double value);
};

class QXPLATFORM_API IniFile {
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

    // Each write returns false, leaving the file as it was, when it cannot be stored; errno
    // then says why (EISDIR: a directory stands where the file or its temporary file goes,
    // EACCES: the file may not be written by its mode, or what the system reported).
    // Several values in one replacement of the file: all of them are stored, or none.
    bool writeValues(const std::vector<IniValue>& values);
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
    bool mayRewrite() const;
    bool loadForWrite(IniDocument& document) const;

    std::string path_;
};

// Reads a whole file; an empty string when it cannot be read.
QXPLATFORM_API std::string readWholeFile(const std::string& path);
// Whether an existing file may be replaced: a regular file with a write permission in its
// mode that the process may write (checked on the mode too, since access() lets root write
// anything). A missing file may be created. False sets errno to the reason.
QXPLATFORM_API bool mayReplaceFile(const std::string& path);
// The temporary file a write of this file goes through: one fixed name beside it, so that
// the next write takes over (and removes) what a write cut short left behind.
QXPLATFORM_API std::string temporaryFileOf(const std::string& path);
// Writes a whole file through its temporary file and a rename; an existing file keeps its
// permissions (a new one is readable by everyone, writable by its owner). False, leaving
// the file as it was, when it may not be replaced or cannot be written, with errno saying why.
QXPLATFORM_API bool writeFileAtomically(const std::string& path, std::string_view contents);

} // namespace qxplatform
