#include "program_file.h"

#include "parallel_tasks.h"
#include "program_text.h"

#include "platform/file_descriptor.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// Files are read in pieces of this size, each on whichever thread takes it.
constexpr std::size_t kReadPieceBytes = std::size_t{4} << 20;

struct PieceRead {
    std::size_t bytes = 0; // fewer than asked where the file ended
    bool failed = false;
};

// Reads `size` bytes at `offset` of the file, or up to its end.
PieceRead readPiece(int file, char* into, std::size_t size, std::size_t offset) noexcept {
    PieceRead piece;
    while (piece.bytes < size) {
        const ssize_t count = ::pread(file, into + piece.bytes, size - piece.bytes,
                                      static_cast<off_t>(offset + piece.bytes));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            piece.failed = true;
            break;
        }
        if (count == 0) {
            break;
        }
        piece.bytes += static_cast<std::size_t>(count);
    }
    return piece;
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
    // In pieces on several threads: the copies from the page cache and the faults of the new
    // buffer's pages share out.
    const std::size_t size = contents.size();
    std::vector<PieceRead> pieces((size + kReadPieceBytes - 1) / kReadPieceBytes);
    runParallelTasks(pieces.size(), [&](std::size_t index) {
        const std::size_t begin = index * kReadPieceBytes;
        pieces[index] = readPiece(file.get(), contents.data() + begin,
                                  std::min(kReadPieceBytes, size - begin), begin);
    });
    // The file may change size while it is read: it ends where a piece found its end.
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        if (pieces[index].failed) {
            contents.clear();
            return FileFault::kReadFailed;
        }
    }
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        if (pieces[index].bytes < std::min(kReadPieceBytes, size - index * kReadPieceBytes)) {
            contents.resize(index * kReadPieceBytes + pieces[index].bytes);
            break;
        }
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
