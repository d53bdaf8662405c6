#include "program_file.h"

#include "memory_prefault.h"
#include "program_text.h"

#include "platform/file_descriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace palvane {

namespace {

FileFault faultOfErrno(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return FileFault::kMissing;
    case EACCES:
    case EPERM: return FileFault::kNoPermission;
    case EISDIR: return FileFault::kDirectory;
    default: return FileFault::kReadFailed;
    }
}

std::optional<FileFault> faultOfStatus(const struct stat& status) {
    if (S_ISDIR(status.st_mode)) {
        return FileFault::kDirectory;
    }
    if (!S_ISREG(status.st_mode)) {
        return FileFault::kNotRegular;
    }
    return std::nullopt;
}

std::optional<FileFault> readWholeProgramFile(const char* path, ProgramBytes& contents) {
    contents.clear();
    // What the name is, before it is opened: opening a FIFO for reading waits for a writer.
    struct stat status {};
    if (::stat(path, &status) != 0) {
        return faultOfErrno(errno);
    }
    if (const auto fault = faultOfStatus(status)) {
        return fault;
    }
    // Without blocking, in case the name was replaced since; checked again once open.
    const qxplatform::FileDescriptor file(
        ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.get() < 0) {
        return faultOfErrno(errno);
    }
    if (::fstat(file.get(), &status) != 0) {
        return faultOfErrno(errno);
    }
    if (const auto fault = faultOfStatus(status)) {
        return fault;
    }
    // Room for the terminator and padding of the normalised text.
    contents.reserve(static_cast<std::size_t>(status.st_size) + 1 + kProgramTextPadding);
    contents.resize(static_cast<std::size_t>(status.st_size));
    // The helper faults the buffer in from its end while the read fills it from its start.
    if (contents.capacity() >= kLargeBufferBytes) {
        prefaultInBackground(contents.data(), contents.capacity(), PrefaultOrder::kFromBack);
    }
    std::size_t offset = 0;
    // The file may change size while it is read; take what is there.
    while (offset < contents.size()) {
        const ssize_t count =
            ::read(file.get(), contents.data() + offset, contents.size() - offset);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            contents.clear();
            return FileFault::kReadFailed;
        }
        if (count == 0) {
            contents.resize(offset);
            break;
        }
        offset += static_cast<std::size_t>(count);
    }
    return std::nullopt;
}

} // namespace

bool readProgramFile(const char* path, ProgramBytes& contents) {
    FileFault fault{};
    return readProgramFile(path, contents, fault);
}

bool readProgramFile(const char* path, ProgramBytes& contents, FileFault& fault) {
    const std::optional<FileFault> found = readWholeProgramFile(path, contents);
    if (found) {
        fault = *found;
    }
    return !found;
}

} // namespace palvane
