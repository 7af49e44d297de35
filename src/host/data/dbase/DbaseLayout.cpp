// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/data/dbase/DbaseLayout.h"

namespace host::data::dbase {

namespace {

// Decides whether an open file can be read as a dBASE table and turns its header into a
// DbaseLayout. checkDbaseFile reads the fixed part of the header first, tests its lengths and
// record count against the file size, and only then reads the whole header and walks the field
// descriptors, adding up record offsets on the way. The type helpers decide which descriptors
// pass. A refusal gives nothing back, with a short reason for a caller that asked for one.
constexpr int fileHeaderSize = 32;
constexpr int descriptorSize = 32;
constexpr char headerEnd = 0x0D;

bool fail(std::string* why, const char* reason) {
    if (why != nullptr) {
        *why = reason;
    }
    return false;
}

// Types with one possible width must have exactly that width. 'C' falls to the default, since its
// length may pass 255, but a length of 0 is refused there as well.
bool lengthFits(char type, int length) {
    switch (type) {
    case 'D':
        return length == 8;
    case 'L':
        return length == 1;
    case 'M':
    case 'B':
    case 'G':
    case 'P':
        return length == 10;
    case 'N':
    case 'F':
        return length >= 1 && length <= 255;
    default:
        return length >= 1;
    }
}

} // namespace

std::string typeName(char type) {
    switch (type) {
    case 'C':
        return "CHARACTER";
    case 'N':
        return "NUMERIC";
    case 'F':
        return "FLOAT";
    case 'D':
        return "DATE";
    case 'L':
        return "LOGICAL";
    case 'M':
        return "MEMO";
    case 'B':
        return "BINARY";
    case 'G':
        return "OLE";
    case 'P':
        return "GRAPHIC";
    default:
        return "";
    }
}

bool isMemoType(char type) {
    return type == 'M' || type == 'B' || type == 'G' || type == 'P';
}

int codePageOfLanguageDriver(int id) {
    switch (id) {
    case 0x01:
        return 437;
    case 0x02:
        return 850;
    case 0x03:
        return 1252;
    case 0x57:
        return 1252;
    case 0x58:
        return 1252;
    case 0x59:
        return 1252;
    case 0x64:
        return 852;
    case 0x65:
        return 866;
    case 0x66:
        return 865;
    case 0x67:
        return 861;
    case 0x6A:
        return 737;
    case 0x6B:
        return 857;
    case 0x78:
        return 950;
    case 0x79:
        return 949;
    case 0x7A:
        return 936;
    case 0x7B:
        return 932;
    case 0x7C:
        return 874;
    case 0xC8:
        return 1250;
    case 0xC9:
        return 1251;
    case 0xCA:
        return 1254;
    case 0xCB:
        return 1253;
    default:
        return 0;
    }
}

std::optional<DbaseLayout> checkDbaseFile(const BoundedFile& file, std::string* why) {
    unsigned char head[fileHeaderSize];
    if (!file.isOpen() || !file.readAt(0, sizeof head, head)) {
        fail(why, "file too short for a header");
        return std::nullopt;
    }
    DbaseLayout layout;
    const uint32_t records = le32(head + 4);
    layout.headerLength = le16(head + 8);
    layout.recordLength = le16(head + 10);
    layout.languageDriver = head[29];
    // Only the low three bits are compared, so a first byte of 0x83 counts as version 3.
    const int version = head[0] & 0x07;
    if (version != 2 && version != 3 && version != 4 && version != 5) {
        fail(why, "unknown dBASE version");
        return std::nullopt;
    }
    // The smallest header is 32 + 32 + 1 = 65 bytes: the fixed part, one descriptor and the end
    // byte.
    if (layout.headerLength < fileHeaderSize + descriptorSize + 1 ||
        static_cast<uint64_t>(layout.headerLength) > file.size()) {
        fail(why, "bad header length");
        return std::nullopt;
    }
    // The deletion flag takes one byte, so a record with any field has at least two.
    if (layout.recordLength < 2) {
        fail(why, "bad record length");
        return std::nullopt;
    }
    // Cannot wrap below zero: the header length was just found to be within the file size.
    const uint64_t dataBytes = file.size() - static_cast<uint64_t>(layout.headerLength);
    // The product is taken in 64 bits, where it cannot overflow. Bytes left over after the last
    // record are accepted. The first test keeps the count within int32_t for the cast below.
    if (records > 0x7FFFFFFFu ||
        uint64_t{records} * static_cast<uint64_t>(layout.recordLength) > dataBytes) {
        fail(why, "record count larger than the file");
        return std::nullopt;
    }
    layout.recordCount = static_cast<int32_t>(records);

    std::string header;
    if (!file.readAt(0, static_cast<uint64_t>(layout.headerLength), header)) {
        fail(why, "header cannot be read");
        return std::nullopt;
    }
    int offset = 1; // the deletion flag comes first
    size_t at = fileHeaderSize;
    // Stops at the end byte or when less than a whole descriptor is left; the test after the loop
    // tells the two apart.
    for (; at + descriptorSize <= header.size() && header[at] != headerEnd; at += descriptorSize) {
        const auto* d = reinterpret_cast<const unsigned char*>(header.data() + at);
        DbaseField field;
        const std::string_view name(reinterpret_cast<const char*>(d), 11);
        // A name that fills all 11 bytes has no NUL; find then gives npos and substr keeps the
        // whole of it.
        field.name = std::string(name.substr(0, name.find('\0')));
        field.type = static_cast<char>(d[11]);
        // Character fields longer than 255 keep the high byte of the length in the decimals.
        field.length = field.type == 'C' ? d[16] + d[17] * 256 : d[16];
        // A field without a name is still a field: only its type and length must make sense.
        if (typeName(field.type).empty() || !lengthFits(field.type, field.length)) {
            fail(why, "bad field descriptor");
            return std::nullopt;
        }
        field.offset = offset;
        offset += field.length;
        layout.fields.push_back(std::move(field));
    }
    if (layout.fields.empty() || at >= header.size() || header[at] != headerEnd) {
        fail(why, "field descriptors not terminated");
        return std::nullopt;
    }
    // Fields of 8 and 10 bytes get offsets 1 and 9 and leave the sum at 19, which must be the
    // record length. DbaseTable::text cuts fields out of a record by these offsets without
    // checking them again.
    if (offset != layout.recordLength) {
        fail(why, "field lengths do not add up to the record length");
        return std::nullopt;
    }
    return layout;
}

} // namespace host::data::dbase
