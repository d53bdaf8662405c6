#include "ini_file.h"

#include "file_descriptor.h"
#include "number_format.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qxplatform {

namespace {

// Permissions of a settings file the writer creates.
constexpr mode_t kNewFileMode = 0644;
constexpr mode_t kPermissionBits = 07777;
constexpr mode_t kAnyWritePermission = S_IWUSR | S_IWGRP | S_IWOTH;
// Attempts to take the temporary file over when other writers keep renaming it into place.
constexpr int kTemporaryFileAttempts = 8;

// The temporary file, empty and this writer's alone: created when missing, taken over when a
// write cut short left it behind. It is held locked while it is written, so that two
// processes never write it at once; a writer that waited for the lock opens it again when
// the other one has renamed it into place meanwhile.
int openTemporaryFile(const std::string& temporary) {
    for (int attempt = 0; attempt < kTemporaryFileAttempts; ++attempt) {
        FileDescriptor file(
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kNewFileMode));
        if (file.get() < 0 || ::flock(file.get(), LOCK_EX) != 0) {
            return -1;
        }
        struct stat opened {};
        struct stat named {};
        if (::fstat(file.get(), &opened) != 0) {
            return -1;
        }
        if (::lstat(temporary.c_str(), &named) == 0 && named.st_ino == opened.st_ino &&
            named.st_dev == opened.st_dev) {
            if (!S_ISREG(opened.st_mode) || ::ftruncate(file.get(), 0) != 0) {
                return -1;
            }
            // Handed over to the caller, still locked.
            return file.release();
        }
    }
    return -1;
}

bool writeAll(int descriptor, std::string_view contents) {
    std::size_t offset = 0;
    while (offset < contents.size()) {
        const ssize_t count =
            ::write(descriptor, contents.data() + offset, contents.size() - offset);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count == 0) {
            errno = ENOSPC; // nothing more fits
            return false;
        }
        if (count < 0) {
            return false;
        }
        offset += static_cast<std::size_t>(count);
    }
    return true;
}

} // namespace

std::string readWholeFile(const std::string& path) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return {};
    }
    // One buffer of the file's size, grown only when the file grows while it is read.
    std::string contents(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t offset = 0;
    for (;;) {
        if (offset == contents.size()) {
            contents.resize(contents.size() + contents.size() / 2 + 4096);
        }
        const ssize_t count =
            ::read(file.get(), contents.data() + offset, contents.size() - offset);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        offset += static_cast<std::size_t>(count);
    }
    contents.resize(offset);
    return contents;
}

bool mayReplaceFile(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return errno == ENOENT; // otherwise stat's own reason
    }
    if (!S_ISREG(status.st_mode)) {
        errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    if ((status.st_mode & kAnyWritePermission) == 0) {
        errno = EACCES;
        return false;
    }
    return ::access(path.c_str(), W_OK) == 0; // otherwise access's reason (EROFS, EACCES)
}

std::string temporaryFileOf(const std::string& path) {
    return path + ".tmp";
}

bool writeFileAtomically(const std::string& path, std::string_view contents) {
    if (!mayReplaceFile(path)) {
        return false;
    }
    struct stat existing {};
    const mode_t mode =
        ::stat(path.c_str(), &existing) == 0 ? existing.st_mode & kPermissionBits : kNewFileMode;
    const std::string temporary = temporaryFileOf(path);
    FileDescriptor file(openTemporaryFile(temporary));
    if (file.get() < 0) {
        return false;
    }
    bool written = writeAll(file.get(), contents) && ::fchmod(file.get(), mode) == 0 &&
                   ::fsync(file.get()) == 0;
    // Renamed while still locked, so that no other writer takes the file over before.
    written = written && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!written) {
        // The step that failed says why, not the clean-up after it.
        const int reason = errno;
        ::unlink(temporary.c_str());
        file.close();
        errno = reason;
        return false;
    }
    return file.close();
}

IniValue IniValue::text(std::string_view section, std::string_view key, std::string_view value) {
    return {std::string(section), std::string(key), std::string(value)};
}

IniValue IniValue::integer(std::string_view section, std::string_view key, int value) {
    return text(section, key, std::to_string(value));
}

IniValue IniValue::real(std::string_view section, std::string_view key, double value) {
    return text(section, key, formatGeneralReal(value));
}

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

IniDocument IniFile::load() const {
    return IniDocument::parse(readWholeFile(path_));
}

bool IniFile::mayRewrite() const {
    // A file that exists but cannot be read must not be replaced by the values changed.
    return mayReplaceFile(path_) &&
           (::access(path_.c_str(), F_OK) != 0 || ::access(path_.c_str(), R_OK) == 0);
}

bool IniFile::loadForWrite(IniDocument& document) const {
    if (!mayRewrite()) {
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

std::vector<std::string> IniFile::sectionNames() const {
    return load().sectionNames();
}

std::vector<std::string> IniFile::keyNames(std::string_view section) const {
    return load().keyNames(section);
}

bool IniFile::writeValues(const std::vector<IniValue>& values) {
    if (!mayRewrite()) {
        return false;
    }
    const std::string stored = readWholeFile(path_);
    IniDocument document = IniDocument::parse(stored);
    for (const IniValue& value : values) {
        document.setValue(value.section, value.key, value.value);
    }
    std::string contents = document.serialize();
    // A file that already holds exactly these values is left as it is: rewriting it would
    // only wait for the disk (a run is prepared with such a write every time).
    if (!stored.empty() && contents == stored) {
        return true;
    }
    return writeFileAtomically(path_, contents);
}

bool IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    return writeValues({IniValue::text(section, key, value)});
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
