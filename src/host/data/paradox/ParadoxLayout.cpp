// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/data/paradox/ParadoxLayout.h"

#include <algorithm>
#include <cstring>

namespace host::data::paradox {

namespace {

// Checks a Paradox table from its header through to the end of its data block chain, and gives
// access to the blocks afterwards. checkParadoxFile builds the ParadoxLayout that the block
// functions take as correct: they divide by its record and block sizes without testing them.
// readDataBlock and dataBlockFrom decode one block head, which the check uses to follow the chain,
// while BlockReader hands out whole blocks from a buffered piece of the file. Block numbers count
// from 1, and 0 ends the chain.
constexpr int commonHeaderSize = 0x58;
constexpr int dataHeaderEnd = 0x78;
constexpr int maxFields = 255;
constexpr int maxFieldNameLength = 260; // longer names would be cut by the library's buffer

// The record length a field type must have; 0 where the header's size is the length.
int fixedLength(unsigned char code) {
    // Bcd is fixed here although its size byte holds something else; checkParadoxFile treats it
    // apart.
    switch (code) {
    case Date:
    case Long:
    case Time:
    case AutoInc:
        return 4;
    case Short:
        return 2;
    case Currency:
    case Number:
    case Timestamp:
        return 8;
    case Logical:
        return 1;
    case Bcd:
        return 17;
    default:
        return 0;
    }
}

bool fail(std::string* why, const char* reason) {
    if (why != nullptr) {
        *why = reason;
    }
    return false;
}

// Where data block `number` (from 1) begins in the file.
uint64_t blockOffset(const ParadoxLayout& layout, int number) {
    return static_cast<uint64_t>(layout.headerSize) +
           static_cast<uint64_t>(number - 1) * static_cast<uint64_t>(layout.blockSize);
}

} // namespace

// An empty name marks a code this host does not read, and checkParadoxFile refuses a table that
// has one.
std::string typeName(unsigned char code) {
    switch (code) {
    case Alpha:
        return "ALPHA";
    case Date:
        return "DATE";
    case Short:
        return "SHORT";
    case Long:
        return "LONG";
    case Currency:
        return "CURRENCY";
    case Number:
        return "NUMBER";
    case Logical:
        return "LOGICAL";
    case Memo:
        return "MEMO";
    case Blob:
        return "BINARYBLOB";
    case FmtMemo:
        return "FMTMEMO";
    case Ole:
        return "OLEOBJ";
    case Graphic:
        return "GRAPHIC";
    case Time:
        return "TIME";
    case Timestamp:
        return "TIMESTAMP";
    case AutoInc:
        return "AUTOINC";
    case Bcd:
        return "BCD";
    case Bytes:
        return "BYTES";
    default:
        return "";
    }
}

bool isBlobType(unsigned char code) {
    return code == Memo || code == Blob || code == FmtMemo || code == Ole || code == Graphic;
}

BlockReader::BlockReader(const BoundedFile& file, const ParadoxLayout& layout)
    : file_(file), layout_(layout) {}

// Serves a block from the piece read last, or reads a new piece that starts at this block, which
// suits a walk in rising order. The view points into that piece and holds only until a later call
// reads another one. A number out of range or a block that cannot be read gives an empty view.
std::string_view BlockReader::block(int number) {
    const auto blockSize = static_cast<uint64_t>(layout_.blockSize);
    if (number < 1 || number > layout_.fileBlocks) {
        return {};
    }
    if (number < first_ || number >= first_ + count_) {
        // About 64 KiB at a time, of the blocks that lie whole in the file; a piece that cannot
        // be read (the file shrank since) is read again as the one block.
        constexpr uint64_t pieceBytes = 64 * 1024;
        const uint64_t offset = blockOffset(layout_, number);
        if (!file_.contains(offset, blockSize)) {
            return {};
        }
        // With 4 KB blocks a piece is 16 blocks, with 32 KB blocks it is 2. The count is cut at
        // the last block of the table and at the last whole one in the file. It is at least 1,
        // since the contains test above has passed.
        const uint64_t count = std::min({std::max<uint64_t>(pieceBytes / blockSize, 1),
                                         static_cast<uint64_t>(layout_.fileBlocks - number + 1),
                                         (file_.size() - offset) / blockSize});
        // Forgets the old piece before its buffer is overwritten; after a failed read no block may
        // be served from it.
        count_ = 0;
        if (!file_.readAt(offset, count * blockSize, piece_) &&
            (count == 1 || !file_.readAt(offset, blockSize, piece_))) {
            return {};
        }
        first_ = number;
        // Taken from the bytes actually held, because the second attempt reads one block only.
        count_ = static_cast<int>(piece_.size() / blockSize);
    }
    return std::string_view(piece_).substr(static_cast<size_t>(number - first_) * blockSize,
                                           blockSize);
}

std::optional<DataBlock> readDataBlock(const BoundedFile& file, const ParadoxLayout& layout,
                                       int number) {
    if (number < 1 || number > layout.fileBlocks) {
        return std::nullopt;
    }
    const uint64_t offset = blockOffset(layout, number);
    DataBlockHead head{};
    // The whole block must lie in the file although only its head is read here.
    if (!file.contains(offset, static_cast<uint64_t>(layout.blockSize)) ||
        !file.readAt(offset, head.size(), head.data())) {
        return std::nullopt;
    }
    return dataBlockFrom(layout, number,
                         std::string_view(reinterpret_cast<const char*>(head.data()), head.size()));
}

// Works on bytes already in memory, so a block from BlockReader can be decoded without another
// read. Only the head is looked at; `bytes` may be longer.
std::optional<DataBlock> dataBlockFrom(const ParadoxLayout& layout, int number,
                                       std::string_view bytes) {
    if (number < 1 || number > layout.fileBlocks || bytes.size() < dataBlockHeadSize) {
        return std::nullopt;
    }
    DataBlock block;
    block.number = number;
    std::memcpy(block.head.data(), bytes.data(), block.head.size());
    const unsigned char* head = block.head.data();
    block.next = le16(head);
    // Signed, because an empty block stores a negative value.
    const int addDataSize = static_cast<int16_t>(le16(head + 4));
    // addDataSize is the offset of the last record; -recordSize marks an empty block.
    if (addDataSize < -layout.recordSize || addDataSize % layout.recordSize != 0) {
        return std::nullopt;
    }
    // With records of 100 bytes, 300 means four records (at 0, 100, 200 and 300) and -100 means
    // none.
    block.records = addDataSize / layout.recordSize + 1;
    // The offset comes from the file, so the count it gives is held against the room behind the
    // block head.
    const int fit = (layout.blockSize - dataBlockHeadSize) / layout.recordSize;
    if (block.records > fit) {
        return std::nullopt;
    }
    return block;
}

// The steps build on each other: sizes are proved before they serve as divisors or offsets, and
// the full header is read only once its length is known to fit the file. `checked`, if given,
// receives the header and the block heads already read, and is left untouched when the table is
// refused.
std::optional<ParadoxLayout> checkParadoxFile(const BoundedFile& file, std::string* why,
                                              CheckedBytes* checked) {
    std::string head;
    if (!file.isOpen() || !file.readAt(0, commonHeaderSize, head)) {
        fail(why, "file too short for a header");
        return std::nullopt;
    }
    const auto byte = [&](size_t at) {
        return static_cast<unsigned char>(head[at]);
    };
    ParadoxLayout layout;
    layout.recordSize = le16(head, 0x00);
    layout.headerSize = le16(head, 0x02);
    const int fileType = byte(0x04);
    const int maxTableSize = byte(0x05);
    const auto recordCount = static_cast<int32_t>(le32(head, 0x06));
    layout.fileBlocks = le16(head, 0x0C);
    layout.firstBlock = le16(head, 0x0E);
    const int fieldCount = static_cast<int16_t>(le16(head, 0x21));
    const uint32_t encryption = le32(head, 0x25);
    const int versionId = byte(0x39);

    if (fileType != 0 && fileType != 2) {
        fail(why, "not a data table");
        return std::nullopt;
    }
    if (maxTableSize < 1 || maxTableSize > 32) {
        fail(why, "unknown block size");
        return std::nullopt;
    }
    if (versionId < 3 || versionId > 12) {
        fail(why, "unknown file version");
        return std::nullopt;
    }
    layout.blockSize = maxTableSize * 1024;
    // Leaves room for at least one record in a block, so the records per block computed later are
    // never 0.
    if (layout.recordSize < 1 || layout.recordSize > layout.blockSize - dataBlockHeadSize) {
        fail(why, "record size does not fit a block");
        return std::nullopt;
    }
    if (fieldCount < 1 || fieldCount > maxFields) {
        fail(why, "bad field count");
        return std::nullopt;
    }
    if (recordCount < 0) {
        fail(why, "negative record count");
        return std::nullopt;
    }
    if (static_cast<uint64_t>(layout.headerSize) > file.size()) {
        fail(why, "header larger than the file");
        return std::nullopt;
    }
    const bool hasDataHeader = versionId >= 5;
    const int fieldInfoAt = hasDataHeader ? dataHeaderEnd : commonHeaderSize;
    const int tableNameLength = versionId == 12 ? 261 : 79;
    // Field info, the table name pointer, the field name pointers and the table name.
    const int namesAt = fieldInfoAt + fieldCount * 2 + 4 + fieldCount * 4 + tableNameLength;
    // Also covers the fixed offsets read from the data header below, as namesAt lies beyond them.
    if (namesAt > layout.headerSize) {
        fail(why, "field descriptions outside the header");
        return std::nullopt;
    }
    std::string header;
    if (!file.readAt(0, static_cast<uint64_t>(layout.headerSize), header)) {
        fail(why, "header cannot be read");
        return std::nullopt;
    }
    // With the value 0xFF00FF00 in the common header, the one at 0x5C decides: the table is
    // refused unless that is 0. Any other nonzero value in the common header is refused after this
    // block.
    if (hasDataHeader) {
        layout.codePage = le16(header, 0x6A);
        if (encryption == 0xFF00FF00u && le32(header, 0x5C) != 0) {
            fail(why, "encrypted table");
            return std::nullopt;
        }
    }
    if (encryption != 0 && encryption != 0xFF00FF00u) {
        fail(why, "encrypted table");
        return std::nullopt;
    }

    int offset = 0;
    layout.fields.reserve(static_cast<size_t>(fieldCount));
    // Each field has two bytes, a type code and a size. Offsets are running sums of the lengths,
    // so two fields of 4 and 20 bytes start at 0 and 4 and need a record of 24.
    for (int i = 0; i < fieldCount; ++i) {
        FieldLayout field;
        field.code = static_cast<unsigned char>(header[static_cast<size_t>(fieldInfoAt + i * 2)]);
        const int size =
            static_cast<unsigned char>(header[static_cast<size_t>(fieldInfoAt + i * 2 + 1)]);
        if (typeName(field.code).empty()) {
            fail(why, "unknown field type");
            return std::nullopt;
        }
        const int fixed = fixedLength(field.code);
        // For this type the size byte gives the decimals, and the length in the record is 17
        // whatever it says.
        if (field.code == Bcd) {
            if (size > 32) {
                fail(why, "bad BCD precision");
                return std::nullopt;
            }
            field.decimals = size;
            field.length = fixed;
        } else if (fixed != 0) {
            if (size != fixed) {
                fail(why, "field length does not fit its type");
                return std::nullopt;
            }
            field.length = fixed;
        } else {
            // A blob field must have room for the 10-byte pointer that BlobFile::read takes from
            // its end.
            const int least = isBlobType(field.code) ? 10 : 1;
            if (size < least) {
                fail(why, "field length does not fit its type");
                return std::nullopt;
            }
            field.length = size;
        }
        field.offset = offset;
        offset += field.length;
        layout.fields.push_back(field);
    }
    if (offset != layout.recordSize) {
        fail(why, "field lengths do not add up to the record size");
        return std::nullopt;
    }

    const auto nameBytes = std::string_view(header).substr(
        static_cast<size_t>(namesAt - tableNameLength), static_cast<size_t>(tableNameLength));
    // The table name fills the bytes just before the field names and needs a NUL within them.
    if (nameBytes.find('\0') == std::string_view::npos) {
        fail(why, "table name not terminated");
        return std::nullopt;
    }
    size_t at = static_cast<size_t>(namesAt);
    // The names follow one another, each ended by a NUL. They are only measured here, not stored
    // in the layout; an empty name passes.
    for (int i = 0; i < fieldCount; ++i) {
        const size_t end = header.find('\0', at);
        if (end == std::string::npos || end - at > maxFieldNameLength) {
            fail(why, "field name outside the header");
            return std::nullopt;
        }
        at = end + 1;
    }

    // The data block chain: each block once, inside the file, holding whole records.
    const int perBlock = (layout.blockSize - dataBlockHeadSize) / layout.recordSize;
    // A cheap test before the chain is walked, in 64 bits so that the product cannot overflow.
    if (static_cast<int64_t>(layout.fileBlocks) * perBlock < recordCount) {
        fail(why, "record count larger than the blocks can hold");
        return std::nullopt;
    }
    // A block must lie whole inside the file: what is kept of the chain is bounded by the
    // file's size, not by the count in its header.
    const auto blocksInFile = static_cast<size_t>(
        std::min<uint64_t>(static_cast<uint64_t>(layout.fileBlocks),
                           (file.size() - static_cast<uint64_t>(layout.headerSize)) /
                               static_cast<uint64_t>(layout.blockSize)));
    // One entry more than there are blocks, because numbers start at 1; entry 0 stays unused.
    std::vector<bool> seen(blocksInFile + 1, false);
    std::vector<std::optional<DataBlockHead>> heads;
    if (checked != nullptr) {
        // Blocks that the chain does not reach keep an empty entry.
        heads.resize(blocksInFile);
    }
    int64_t records = 0;
    int blocks = 0;
    for (int number = layout.firstBlock; number != 0;) {
        const auto slot = static_cast<size_t>(number);
        // A block met twice would make the walk endless. The counter limits the steps as well, to
        // the number of blocks in the header.
        if ((slot < seen.size() && seen[slot]) || ++blocks > layout.fileBlocks) {
            fail(why, "data block chain runs in a circle");
            return std::nullopt;
        }
        // A number past the last whole block has no entry in `seen` and counts as damaged without
        // a read.
        const auto block =
            slot < seen.size() ? readDataBlock(file, layout, number) : std::optional<DataBlock>();
        if (!block) {
            fail(why, "data block damaged or outside the file");
            return std::nullopt;
        }
        seen[slot] = true;
        if (checked != nullptr) {
            // The heads are indexed from 0, so block 1 goes to entry 0.
            heads[slot - 1] = block->head;
        }
        records += block->records;
        number = block->next;
    }
    // The sum over the chain must equal the header's count, so a chain that ends too early is
    // refused here too.
    if (records != recordCount) {
        fail(why, "record count does not match the data blocks");
        return std::nullopt;
    }
    // Set last, from the value that the chain has confirmed.
    layout.recordCount = recordCount;
    if (checked != nullptr) {
        checked->header = std::move(header);
        checked->blockHeads = std::move(heads);
    }
    return layout;
}

} // namespace host::data::paradox
