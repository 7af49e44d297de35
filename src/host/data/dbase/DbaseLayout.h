// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/data/BoundedFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host::data::dbase {

// The host's name of a dBASE field type letter; "" for one this host does not read.
// Binary, OLE and picture fields are named so that a search in ",OLEOBJ,BINARYBLOB,GRAPHIC,"
// finds them: "BINARY", "OLE", "GRAPHIC".
std::string typeName(char type);
// Memo, binary, OLE and picture fields hold a block number of the .DBT file.
bool isMemoType(char type);

struct DbaseField {
    std::string name; // as stored: up to 11 bytes in the table's code page
    char type = 0;
    int length = 0;
    int offset = 0; // from the start of the record, after its deletion flag
};

// What a .DBF header says, once checked: the field descriptors against the record length and
// the header length, and the record count against the file size.
struct DbaseLayout {
    int headerLength = 0;
    int recordLength = 0;
    int32_t recordCount = 0;
    int languageDriver = 0;
    std::vector<DbaseField> fields;
};

std::optional<DbaseLayout> checkDbaseFile(const BoundedFile& file, std::string* why = nullptr);

// The Windows or DOS code page of a dBASE language driver id; 0 when unknown.
int codePageOfLanguageDriver(int id);

} // namespace host::data::dbase
