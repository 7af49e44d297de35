// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/data/BoundedFile.h"

#include <optional>
#include <string>
#include <string_view>

namespace host::data::dbase {

// Reads memo fields from a dBASE .DBT file. A memo starts at its block: a dBASE IV memo with
// a length in front of it, a dBASE III memo up to its end mark (0x1A). Each read stays inside
// the file and below a size limit.
class MemoFile {
public:
    MemoFile() = default;
    explicit MemoFile(BoundedFile file);

    bool isOpen() const { return file_.isOpen(); }

    // The memo that a record's block number (ten digits, blank-padded) points to; "" for none;
    // nothing when the number leads nowhere.
    std::optional<std::string> read(std::string_view blockNumber) const;

private:
    BoundedFile file_;
    uint64_t blockSize_ = 512;
};

} // namespace host::data::dbase
