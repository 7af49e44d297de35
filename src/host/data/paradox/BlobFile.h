// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/data/BoundedFile.h"

#include <optional>
#include <string>
#include <string_view>

namespace host::data::paradox {

// Reads memo, formatted memo and blob data from a table's .MB file. The file is made of 4 KB
// blocks: a block of one blob (type 2) or a block shared by up to 64 small ones (type 3). Every
// pointer is checked against the file and the memo size limit before it is followed; data that
// cannot be found reads as nothing.
class BlobFile {
public:
    BlobFile() = default;
    explicit BlobFile(BoundedFile file);

    bool isOpen() const { return file_.isOpen(); }

    // The data of a blob field: `field` is the whole field as it stands in the record; its
    // last 10 bytes point into this file, the bytes before them hold the start of the data.
    // "" for a blank field; nothing when the pointer leads nowhere.
    std::optional<std::string> read(std::string_view field) const;

private:
    std::optional<std::string> readSingle(uint64_t offset, uint32_t size) const;
    std::optional<std::string> readShared(uint64_t offset, unsigned index, uint32_t size) const;

    BoundedFile file_;
};

} // namespace host::data::paradox
