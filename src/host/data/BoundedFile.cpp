// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/data/BoundedFile.h"

#include "host/system/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace host::data {

namespace {
// Gives bounds-checked reads at explicit offsets over a file or a block of memory. Opening records
// the size once, and each read is checked against that size before bytes are copied from memory or
// fetched with pread. Moving hands over the descriptor, which the last holder closes; bytes in
// memory are only borrowed. The memo limit is a separate value shared by the whole process, which
// maxMemoSize reports and a ScopedMemoSizeLimit replaces for its lifetime.
uint64_t memoSizeLimit = uint64_t{64} << 20;
} // namespace

uint64_t maxMemoSize() {
    return memoSizeLimit;
}

// The old limit is saved before it is overwritten and put back by the destructor, so nested limits
// must end in reverse order, as local variables do.
ScopedMemoSizeLimit::ScopedMemoSizeLimit(uint64_t bytes) : previous_(memoSizeLimit) {
    memoSizeLimit = bytes;
}

ScopedMemoSizeLimit::~ScopedMemoSizeLimit() {
    memoSizeLimit = previous_;
}

BoundedFile::BoundedFile(const std::string& path) {
    const int fd = host::system::openRegularFile(path, openError_);
    if (fd < 0) {
        return;
    }
    struct stat st {};
    // Asks the open descriptor rather than the path, so size and identity belong to the file that
    // was opened even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        // The message is taken before close, which may change errno. Since fd_ is not set yet, the
        // object stays closed.
        openError_ = std::strerror(errno);
        ::close(fd);
        return;
    }
    fd_ = fd;
    size_ = static_cast<uint64_t>(st.st_size);
    identity_ = FileIdentity{static_cast<uint64_t>(st.st_dev),
                             static_cast<uint64_t>(st.st_ino),
                             size_,
                             static_cast<int64_t>(st.st_mtim.tv_sec),
                             static_cast<int64_t>(st.st_mtim.tv_nsec),
                             static_cast<int64_t>(st.st_ctim.tv_sec),
                             static_cast<int64_t>(st.st_ctim.tv_nsec)};
}

BoundedFile BoundedFile::inMemory(std::string_view bytes) {
    BoundedFile file;
    // Never read through: an empty file still needs an address that says "open".
    static const char empty = 0;
    file.memory_ = bytes.empty() ? &empty : bytes.data();
    file.size_ = bytes.size();
    return file;
}

std::FILE* BoundedFile::openStream() const {
    if (memory_ != nullptr) {
        // A stream opened for reading never writes to its buffer.
        return size_ == 0 ? nullptr : ::fmemopen(const_cast<char*>(memory_), size_, "rb");
    }
    if (fd_ < 0) {
        return nullptr;
    }
    // A duplicate of the descriptor that was checked: BoundedFile reads at offsets of its own,
    // so the shared position does not matter.
    const int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    std::FILE* stream = fd < 0 ? nullptr : ::fdopen(fd, "rb");
    if (stream == nullptr && fd >= 0) {
        ::close(fd);
    }
    return stream;
}

BoundedFile::~BoundedFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

BoundedFile::BoundedFile(BoundedFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), memory_(std::exchange(other.memory_, nullptr)),
      size_(std::exchange(other.size_, 0)), identity_(std::exchange(other.identity_, {})),
      openError_(std::move(other.openError_)) {}

BoundedFile& BoundedFile::operator=(BoundedFile&& other) noexcept {
    if (this != &other) {
        // The descriptor held so far is closed first, as overwriting it would leak it. The
        // self-assignment check above keeps this from closing the very file being moved.
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
        memory_ = std::exchange(other.memory_, nullptr);
        size_ = std::exchange(other.size_, 0);
        identity_ = std::exchange(other.identity_, {});
        openError_ = std::move(other.openError_);
    }
    return *this;
}

bool BoundedFile::readAt(uint64_t offset, uint64_t length, void* out) const {
    // The check subtracts rather than adds, so a huge offset or length cannot wrap around: with a
    // size of 100, offset 90 allows a length of 10 but not 11.
    if (!isOpen() || !contains(offset, length)) {
        return false;
    }
    if (memory_ != nullptr) {
        std::memcpy(out, memory_ + offset, length);
        return true;
    }
    auto* dest = static_cast<char*>(out);
    uint64_t done = 0;
    // One pread may return fewer bytes than asked for, so the loop continues from where it
    // stopped. A signal that interrupts the call only causes another try.
    while (done < length) {
        const ssize_t got =
            ::pread(fd_, dest + done, length - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false; // the file shrank since it was opened, or cannot be read
        }
        done += static_cast<uint64_t>(got);
    }
    return true;
}

bool BoundedFile::readAt(uint64_t offset, uint64_t length, std::string& out) const {
    // Checked before resizing, so that a damaged length fails here instead of allocating that much
    // memory. If the read itself fails later, `out` has already been resized.
    if (!contains(offset, length)) {
        return false;
    }
    out.resize(length);
    return readAt(offset, length, out.data());
}

} // namespace host::data
