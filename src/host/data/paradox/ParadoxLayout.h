// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/data/BoundedFile.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::data::paradox {

// Field type codes of the .DB header.
enum FieldCode : unsigned char {
    Alpha = 0x01,
    Date = 0x02,
    Short = 0x03,
    Long = 0x04,
    Currency = 0x05,
    Number = 0x06,
    Logical = 0x09,
    Memo = 0x0C,
    Blob = 0x0D,
    FmtMemo = 0x0E,
    Ole = 0x0F,
    Graphic = 0x10,
    Time = 0x14,
    Timestamp = 0x15,
    AutoInc = 0x16,
    Bcd = 0x17,
    Bytes = 0x18,
};

// The host's name of a field type code; "" for a code no table uses.
std::string typeName(unsigned char code);
// Memo, formatted memo, blob, OLE and graphic fields keep their data in the .MB file.
bool isBlobType(unsigned char code);

struct FieldLayout {
    unsigned char code = 0;
    int length = 0;   // bytes in the record
    int decimals = 0; // BCD only
    int offset = 0;   // from the start of the record
};

// What a .DB file says about itself, once every part of it that a reader would trust has been
// checked: the header, the field types and lengths against the record size, the data block
// chain (no cycle, every block inside the file) and the record count against the blocks.
struct ParadoxLayout {
    int recordSize = 0;
    int headerSize = 0;
    int blockSize = 0;
    int fileBlocks = 0;
    int firstBlock = 0;
    int32_t recordCount = 0;
    int codePage = 0;
    std::vector<FieldLayout> fields;
};

constexpr int dataBlockHeadSize = 6;
using DataBlockHead = std::array<unsigned char, dataBlockHeadSize>;

// The bytes of a file that the check read, as it read them: the header whole, and the head of
// every block on the chain (by block number less one; none for a block off the chain).
struct CheckedBytes {
    std::string header;
    std::vector<std::optional<DataBlockHead>> blockHeads;
};

// The layout of a sound .DB file; nothing, with the reason in *why, for a damaged one. With
// `checked`, also the bytes the check read.
std::optional<ParadoxLayout> checkParadoxFile(const BoundedFile& file, std::string* why = nullptr,
                                              CheckedBytes* checked = nullptr);

// Reads the data blocks of a .DB file in pieces of many blocks: a chain mostly runs from one
// block to the next in the file, and a read for each block would be a system call for each.
class BlockReader {
public:
    BlockReader(const BoundedFile& file, const ParadoxLayout& layout);

    // Block `number` (from 1) whole, its head first, valid until the next call; empty when it
    // does not lie whole in the file or cannot be read.
    std::string_view block(int number);

private:
    const BoundedFile& file_;
    const ParadoxLayout& layout_;
    std::string piece_; // blocks first_ to first_ + count_ - 1
    int first_ = 0;
    int count_ = 0;
};

// The data block chain of a checked file, walked one block at a time.
struct DataBlock {
    int number = 0;
    int next = 0;
    int records = 0;
    DataBlockHead head{};
};
// Block `number` from its head alone (read from the file); nothing when the block does not lie
// whole in the file or its head is damaged.
std::optional<DataBlock> readDataBlock(const BoundedFile& file, const ParadoxLayout& layout,
                                       int number);
// The same from the block's bytes (at least its head) read already.
std::optional<DataBlock> dataBlockFrom(const ParadoxLayout& layout, int number,
                                       std::string_view bytes);

} // namespace host::data::paradox
