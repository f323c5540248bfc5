// A file descriptor that this code owns: closed exactly once, when its owner goes, on every path out.
// Move-only; an empty one holds -1. It does not change errno when it closes on its own, so an error read
// just before the owner goes survives. (Platform/FileDescriptor.h gives it to the platform layer, beside
// the owner of a folder stream.)
#pragma once

#include <utility>

namespace orvane {

class FileDescriptor {
public:
    FileDescriptor() = default;
    // Takes `descriptor`, which may be -1 (a failed open: the object is then empty).
    explicit FileDescriptor(int descriptor) noexcept
        : m_descriptor(descriptor)
    {
    }
    ~FileDescriptor() { reset(); }

    FileDescriptor(FileDescriptor &&other) noexcept
        : m_descriptor(other.release())
    {
    }
    FileDescriptor &operator=(FileDescriptor &&other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    int get() const noexcept { return m_descriptor; }
    bool isOpen() const noexcept { return m_descriptor >= 0; }
    explicit operator bool() const noexcept { return isOpen(); }

    // Hands the descriptor over to the caller, who closes it; the object is then empty.
    int release() noexcept { return std::exchange(m_descriptor, -1); }
    // Closes the held descriptor, if any, and takes `descriptor`; errno is kept.
    void reset(int descriptor = -1) noexcept;
    // Closes the held descriptor now and reports how that went: 0, or the error number (with errno set
    // to it), for a caller confirming a write whose last part the kernel may only report here. The object
    // is empty afterwards either way; closing an empty one gives EBADF.
    int close() noexcept;

private:
    int m_descriptor = -1;
};

} // namespace orvane
