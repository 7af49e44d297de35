// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace host::data {

// The largest memo or blob that any table reader reads (64 MiB); a value over it, like one
// whose pointer leads nowhere, is a lost value: the reader gives "" and says so.
uint64_t maxMemoSize();

// A smaller bound for as long as this lives, so that a test can show a lost value without
// writing a 64 MiB memo.
class ScopedMemoSizeLimit {
public:
    explicit ScopedMemoSizeLimit(uint64_t bytes);
    ~ScopedMemoSizeLimit();
    ScopedMemoSizeLimit(const ScopedMemoSizeLimit&) = delete;
    ScopedMemoSizeLimit& operator=(const ScopedMemoSizeLimit&) = delete;

private:
    uint64_t previous_;
};

// What tells a file on disk from another, or from itself once written to: its device and inode,
// its size, and the times of its last change and of its data's.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;
    int64_t changedSeconds = 0;
    int64_t changedNanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};

// A read-only file whose size is taken once at opening; every read names its offset and length
// and fails, rather than reads short, when it would leave the file. Damaged tables are read
// through this so that no pointer in them can send a reader past the end.
class BoundedFile {
public:
    BoundedFile() = default;
    explicit BoundedFile(const std::string& path);
    // A file whose bytes are in memory already (they must outlive it): no system call reads
    // it.
    static BoundedFile inMemory(std::string_view bytes);
    ~BoundedFile();
    BoundedFile(BoundedFile&& other) noexcept;
    BoundedFile& operator=(BoundedFile&& other) noexcept;
    BoundedFile(const BoundedFile&) = delete;
    BoundedFile& operator=(const BoundedFile&) = delete;

    bool isOpen() const { return fd_ >= 0 || memory_ != nullptr; }
    // Why the file did not open ("Permission denied", "a FIFO, not a regular file"); empty
    // when open. Nothing but a regular file opens, and opening never waits.
    const std::string& openError() const { return openError_; }
    uint64_t size() const { return size_; }
    // As at opening; nothing for a file in memory.
    const std::optional<FileIdentity>& identity() const { return identity_; }
    // A stream of its own over the same file, for a library that reads it so (null when it
    // cannot be made); the caller closes it.
    std::FILE* openStream() const;
    bool contains(uint64_t offset, uint64_t length) const {
        return offset <= size_ && length <= size_ - offset;
    }
    // Reads exactly `length` bytes at `offset` into `out`; false when they are not all there.
    bool readAt(uint64_t offset, uint64_t length, void* out) const;
    bool readAt(uint64_t offset, uint64_t length, std::string& out) const;

private:
    int fd_ = -1;
    const char* memory_ = nullptr;
    uint64_t size_ = 0;
    std::optional<FileIdentity> identity_;
    std::string openError_;
};

// Little-endian fields of a byte buffer, as the table formats store them.
inline uint16_t le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint16_t le16(std::string_view s, size_t at) {
    return le16(reinterpret_cast<const unsigned char*>(s.data()) + at);
}
inline uint32_t le32(std::string_view s, size_t at) {
    return le32(reinterpret_cast<const unsigned char*>(s.data()) + at);
}

} // namespace host::data
