// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/data/dbase/MemoFile.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace host::data::dbase {

namespace {

// Finds the data behind a memo field's block number in a .DBT file. The constructor settles the
// block size once, and read turns the number into an offset and looks at the bytes there to choose
// between a memo with a stored length and one that runs to an end mark. A file too short for its
// header is dropped, and then only blank or zero block numbers still give a result.
constexpr uint64_t headerBlockSize = 512;
constexpr uint64_t chunkSize = 4096;
constexpr unsigned char endMark = 0x1A;
constexpr unsigned char dbase4Mark[4] = {0xFF, 0xFF, 0x08, 0x00};

} // namespace

MemoFile::MemoFile(BoundedFile file) : file_(std::move(file)) {
    unsigned char head[22];
    if (!file_.isOpen() || !file_.readAt(0, sizeof head, head)) {
        file_ = BoundedFile();
        return;
    }
    // dBASE IV keeps its block size in the header; dBASE III always uses 512 (and leaves 0).
    const uint64_t size = le16(head + 20);
    // Other sizes leave the default: 1024 is taken, while 1000 is no multiple of 64 and keeps 512.
    if (size >= 64 && size % 64 == 0) {
        blockSize_ = size;
    }
}

std::optional<std::string> MemoFile::read(std::string_view blockNumber) const {
    uint64_t block = 0;
    bool digits = false;
    for (char c : blockNumber) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            // Tested before each multiplication, so neither the number nor its product with the
            // block size can overflow 64 bits.
            if (block > (uint64_t{1} << 40)) {
                return std::nullopt;
            }
            block = block * 10 + static_cast<uint64_t>(c - '0');
            digits = true;
        } else if (c != ' ' && c != '\0') {
            return std::nullopt;
        }
    }
    if (!digits || block == 0) {
        return std::string();
    }
    if (!isOpen()) {
        return std::nullopt;
    }
    const uint64_t offset = block * blockSize_;
    // Small blocks can start inside the header: with 64-byte blocks, block 7 is at 448 and
    // refused, block 8 at 512 is the first allowed.
    if (offset < headerBlockSize || !file_.contains(offset, 1)) {
        return std::nullopt;
    }
    unsigned char head[8] = {};
    // A memo fewer than 8 bytes before the end of the file fails this read and is taken as one
    // with an end mark.
    if (file_.readAt(offset, sizeof head, head) && std::equal(head, head + 4, dbase4Mark)) {
        const uint64_t length = le32(head + 4); // counts the 8 bytes in front
        if (length < 8 || length - 8 > maxMemoSize()) {
            return std::nullopt;
        }
        std::string memo;
        if (!file_.readAt(offset + 8, length - 8, memo)) {
            return std::nullopt;
        }
        return memo;
    }
    std::string memo;
    std::string chunk;
    for (uint64_t at = offset; at < file_.size() && memo.size() <= maxMemoSize(); at += chunkSize) {
        const uint64_t length = std::min(chunkSize, file_.size() - at);
        if (!file_.readAt(at, length, chunk)) {
            return std::nullopt;
        }
        const size_t end = chunk.find(static_cast<char>(endMark));
        if (end != std::string::npos) {
            memo.append(chunk, 0, end);
            return memo;
        }
        memo += chunk;
    }
    // Reached without an end mark: a memo cut off by the end of the file is still given, one past
    // the limit is not.
    return memo.size() <= maxMemoSize() ? std::optional<std::string>(memo) : std::nullopt;
}

} // namespace host::data::dbase
