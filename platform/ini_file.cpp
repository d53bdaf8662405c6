#include "ini_file.h"

#include "number_format.h"

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace qxplatform {

std::string readWholeFile(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        return {};
    }
    std::ostringstream contents;
    contents << stream.rdbuf();
    return contents.str();
}

bool writeFileAtomically(const std::string& path, std::string_view contents) {
    std::string temporary = path + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        return false;
    }
    bool written = true;
    std::size_t offset = 0;
    while (offset < contents.size()) {
        const ssize_t count = ::write(descriptor, contents.data() + offset, contents.size() - offset);
        if (count <= 0) {
            written = false;
            break;
        }
        offset += static_cast<std::size_t>(count);
    }
    // mkstemp creates the file private to its owner; a settings file is readable as usual.
    written = written && ::fchmod(descriptor, 0644) == 0 && ::fsync(descriptor) == 0;
    written = (::close(descriptor) == 0) && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

IniDocument IniFile::load() const { return IniDocument::parse(readWholeFile(path_)); }

bool IniFile::loadForWrite(IniDocument& document) const {
    // A file that exists but cannot be read must not be replaced by the one changed value.
    if (::access(path_.c_str(), F_OK) == 0 && ::access(path_.c_str(), R_OK) != 0) {
        return false;
    }
    document = load();
    return true;
}

bool IniFile::store(const IniDocument& document) {
    return writeFileAtomically(path_, document.serialize());
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    auto value = load().value(section, key);
    return value ? *value : std::string(defaultValue);
}

int IniFile::readInteger(std::string_view section, std::string_view key, int defaultValue) const {
    const auto value = load().value(section, key);
    if (!value) {
        return defaultValue;
    }
    return parseInteger(*value).value_or(defaultValue);
}

double IniFile::readFloat(std::string_view section, std::string_view key,
                          double defaultValue) const {
    const auto value = load().value(section, key);
    if (!value) {
        return defaultValue;
    }
    return parseReal(*value).value_or(defaultValue);
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool defaultValue) const {
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::sectionExists(std::string_view section) const {
    return load().hasSection(section);
}

bool IniFile::valueExists(std::string_view section, std::string_view key) const {
    return load().value(section, key).has_value();
}

std::vector<std::string> IniFile::sectionNames() const { return load().sectionNames(); }

std::vector<std::string> IniFile::keyNames(std::string_view section) const {
    return load().keyNames(section);
}

bool IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    IniDocument document;
    if (!loadForWrite(document)) {
        return false;
    }
    document.setValue(section, key, value);
    return store(document);
}

bool IniFile::writeInteger(std::string_view section, std::string_view key, int value) {
    return writeString(section, key, std::to_string(value));
}

bool IniFile::writeFloat(std::string_view section, std::string_view key, double value) {
    return writeString(section, key, formatGeneralReal(value));
}

bool IniFile::writeBool(std::string_view section, std::string_view key, bool value) {
    return writeString(section, key, value ? "1" : "0");
}

bool IniFile::eraseSection(std::string_view section) {
    IniDocument document;
    if (!loadForWrite(document)) {
        return false;
    }
    document.eraseSection(section);
    return store(document);
}

bool IniFile::deleteKey(std::string_view section, std::string_view key) {
    IniDocument document;
    if (!loadForWrite(document)) {
        return false;
    }
    document.deleteKey(section, key);
    return store(document);
}

} // namespace qxplatform
