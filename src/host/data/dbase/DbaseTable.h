// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/data/BoundedFile.h"
#include "host/data/CodePage.h"
#include "host/data/TableReader.h"
#include "host/data/dbase/DbaseLayout.h"
#include "host/data/dbase/MemoFile.h"

#include <memory>
#include <optional>
#include <string>

namespace host::data::dbase {

// A dBASE table: the .DBF file through shapelib, once checked; memos from the .DBT file beside
// it through our own reader. Records marked deleted are left out of the count and the scan; the
// count takes a pass over the file, so it is made when first asked for, not at opening.
class DbaseTable final : public TableReader {
public:
    // Nothing when the file is not a sound dBASE table; why in `error`. Only ever read.
    static std::unique_ptr<DbaseTable> open(const std::string& path, std::string* error = nullptr);
    // The same from files already open: the .DBF file, its .DBT file and its .cpg file (each
    // closed when there is none); `name` stands for the table in `error`.
    static std::unique_ptr<DbaseTable> open(BoundedFile file, BoundedFile memoFile,
                                            BoundedFile cpgFile, const std::string& name,
                                            std::string* error = nullptr);
    ~DbaseTable() override;

    const std::vector<FieldInfo>& fields() const override { return fields_; }
    int32_t recordCount() const override;
    bool rewind() override;
    bool advance() override;
    std::string text(int index) const override;

private:
    DbaseTable(void* handle, DbaseLayout layout, BoundedFile memoFile);

    void* handle_; // DBFHandle
    DbaseLayout layout_;
    mutable std::optional<int32_t> liveRecords_;
    CodePageDecoder decoder_;
    MemoFile memos_;
    std::vector<FieldInfo> fields_;
    int32_t position_ = -1; // index of the current record in the file
    std::string record_;
};

} // namespace host::data::dbase
