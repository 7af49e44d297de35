// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/data/paradox/BlobFile.h"

#include <utility>

namespace host::data::paradox {

namespace {

// Resolves the pointer at the end of a blob field to its data, either in the record itself or in a
// .MB file. read splits the pointer into a block offset, a slot index and a size, then hands over
// to readSingle or readShared according to the type byte of the block. Both compare the size kept
// in the file with the one in the record and give nothing if they differ.
constexpr uint64_t blockSize = 4096;
constexpr size_t pointerSize = 10;
constexpr size_t singleHeaderSize = 9;
constexpr size_t sharedHeaderSize = 12;
constexpr unsigned sharedSlots = 64;
constexpr size_t slotSize = 5;
constexpr unsigned char singleBlock = 2;
constexpr unsigned char sharedBlock = 3;

} // namespace

BlobFile::BlobFile(BoundedFile file) : file_(std::move(file)) {
    unsigned char type = 0xFF;
    // Block 0 is the file's header block.
    if (file_.isOpen() && (!file_.readAt(0, 1, &type) || type != 0)) {
        file_ = BoundedFile();
    }
}

std::optional<std::string> BlobFile::read(std::string_view field) const {
    if (field.size() < pointerSize) {
        return std::nullopt;
    }
    const size_t leader = field.size() - pointerSize;
    const uint32_t where = le32(field, leader);
    const uint32_t size = le32(field, leader + 4);
    if (size == 0) {
        return std::string();
    }
    // Comes before the isOpen test, so short data is found without a .MB file. In a 20-byte field
    // the first 10 bytes are data, and a size of 7 takes the first 7 of them.
    if (size <= leader) {
        return std::string(field.substr(0, size)); // short data lives in the record itself
    }
    if (!isOpen()) {
        return std::nullopt;
    }
    // The low byte is the slot, the rest the offset: 0x00003005 is slot 5 of the block at 0x3000.
    // Offset 0 would be the header block.
    const uint64_t offset = where & 0xFFFFFF00u;
    const unsigned index = where & 0xFFu;
    if (offset == 0 || offset % blockSize != 0 || size > file_.size() || size > maxMemoSize()) {
        return std::nullopt;
    }
    unsigned char type = 0;
    if (!file_.readAt(offset, 1, &type)) {
        return std::nullopt;
    }
    if (type == singleBlock && index == 0xFF) {
        return readSingle(offset, size);
    }
    if (type == sharedBlock && index < sharedSlots) {
        return readShared(offset, index, size);
    }
    return std::nullopt;
}

std::optional<std::string> BlobFile::readSingle(uint64_t offset, uint32_t size) const {
    unsigned char head[singleHeaderSize];
    if (!file_.readAt(offset, sizeof head, head) || le32(head + 3) != size) {
        return std::nullopt;
    }
    const uint64_t blocks = le16(head + 1);
    // Header and data must fit the blocks claimed: 5000 bytes need 5009 and so two blocks.
    if (singleHeaderSize + size > blocks * blockSize) {
        return std::nullopt;
    }
    std::string data;
    if (!file_.readAt(offset + singleHeaderSize, size, data)) {
        return std::nullopt;
    }
    return data;
}

std::optional<std::string> BlobFile::readShared(uint64_t offset, unsigned index,
                                                uint32_t size) const {
    unsigned char slot[slotSize];
    if (!file_.readAt(offset + sharedHeaderSize + index * slotSize, sizeof slot, slot)) {
        return std::nullopt;
    }
    const uint64_t start = uint64_t{slot[0]} * 16;
    const unsigned paragraphs = slot[1];
    // Slot 4 holds the bytes used in the last 16-byte paragraph: 3 paragraphs and a value of 8
    // make 2 * 16 + 8 = 40 bytes.
    if (paragraphs == 0 || (paragraphs - 1u) * 16u + slot[4] != size) {
        return std::nullopt;
    }
    // Data begins after the slot table, which ends at 12 + 64 * 5 = 332, and may not run out of
    // the block.
    if (start < sharedHeaderSize + sharedSlots * slotSize || start + size > blockSize) {
        return std::nullopt;
    }
    std::string data;
    if (!file_.readAt(offset + start, size, data)) {
        return std::nullopt;
    }
    return data;
}

} // namespace host::data::paradox
