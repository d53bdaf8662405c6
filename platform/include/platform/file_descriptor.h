// An open file descriptor that is closed on every path out of its scope, exceptions
// included.
#pragma once

#include <unistd.h>

namespace qxplatform {

class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { close(); }

    // -1 when the open failed.
    int get() const { return descriptor_; }
    // The descriptor, no longer closed here.
    int release() {
        const int descriptor = descriptor_;
        descriptor_ = -1;
        return descriptor;
    }
    // False when closing failed (a write not stored); true when nothing was open.
    bool close() {
        const int descriptor = release();
        return descriptor < 0 || ::close(descriptor) == 0;
    }

private:
    int descriptor_;
};

} // namespace qxplatform
