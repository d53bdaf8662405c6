#include "program_file.h"

#include "memory_prefault.h"
#include "program_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace palvane {

bool readProgramFile(const char* path, ProgramBytes& contents) {
    const int descriptor = ::open(path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    struct stat status {};
    bool ok = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    if (ok) {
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
                ::read(descriptor, contents.data() + offset, contents.size() - offset);
            if (count < 0) {
                ok = false;
                break;
            }
            if (count == 0) {
                contents.resize(offset);
                break;
            }
            offset += static_cast<std::size_t>(count);
        }
    }
    ::close(descriptor);
    if (!ok) {
        contents.clear();
    }
    return ok;
}

} // namespace palvane
