// The owned file descriptor of the bottom layer (OrvaneCore/FileDescriptor.h), and beside it the owner
// of a folder stream (DIR *) read with readdir. Neither changes errno when it closes on its own, so an
// error read just before the owner goes survives.
#pragma once

#include "OrvaneCore/FileDescriptor.h"

#include <dirent.h>
#include <utility>

namespace orvane::platform {

using orvane::FileDescriptor;

// An open folder stream, closed exactly once (with the descriptor under it) on every path out. Move-only.
class FolderStream {
public:
    FolderStream() = default;
    // Reads the folder `descriptor` holds, taking the descriptor over. When the stream cannot be made
    // the object is empty, the descriptor closed and errno tells why.
    explicit FolderStream(FileDescriptor descriptor) noexcept;
    // Opens the folder at `path` (close-on-exec); empty on failure, errno telling why.
    static FolderStream open(const char *path) noexcept;
    // A stream of its own over the folder `descriptor` refers to, from its first entry, leaving that
    // descriptor with its owner: the stream reads through a close-on-exec duplicate, which shares the
    // read position with the original and is therefore rewound. Empty on failure, errno telling why.
    static FolderStream duplicateOf(int descriptor) noexcept;
    ~FolderStream() { reset(); }

    FolderStream(FolderStream &&other) noexcept
        : m_stream(std::exchange(other.m_stream, nullptr))
    {
    }
    FolderStream &operator=(FolderStream &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_stream = std::exchange(other.m_stream, nullptr);
        }
        return *this;
    }
    FolderStream(const FolderStream &) = delete;
    FolderStream &operator=(const FolderStream &) = delete;

    DIR *get() const noexcept { return m_stream; }
    // The descriptor under the stream (still owned by it), or -1 when empty.
    int descriptor() const noexcept { return m_stream ? ::dirfd(m_stream) : -1; }
    bool isOpen() const noexcept { return m_stream != nullptr; }
    explicit operator bool() const noexcept { return isOpen(); }

    // Closes the stream, if any; errno is kept.
    void reset() noexcept;

private:
    explicit FolderStream(DIR *stream) noexcept
        : m_stream(stream)
    {
    }

    DIR *m_stream = nullptr;
};

} // namespace orvane::platform
