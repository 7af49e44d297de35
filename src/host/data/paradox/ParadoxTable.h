// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/data/BoundedFile.h"
#include "host/data/CodePage.h"
#include "host/data/TableReader.h"
#include "host/data/paradox/BlobFile.h"
#include "host/data/paradox/ParadoxLayout.h"

#include <memory>
#include <string>
#include <string_view>

struct px_doc;

namespace host::data::paradox {

// A Paradox table: the .DB file through pxlib, once checked; memos and blobs from the .MB file
// beside it through our own reader (the library's own one cannot be trusted with them).
class ParadoxTable final : public TableReader {
public:
    // Nothing when the file is not a sound Paradox table; why in `error`. The table is only
    // ever read: a file that the user may read but not write opens.
    static std::unique_ptr<ParadoxTable> open(const std::string& path,
                                              std::string* error = nullptr);
    // The same from files already open: the .DB file and its .MB file (closed when there is
    // none); `name` stands for the table in `error`.
    static std::unique_ptr<ParadoxTable> open(BoundedFile file, BoundedFile blobFile,
                                              const std::string& name,
                                              std::string* error = nullptr);
    ~ParadoxTable() override;

    const std::vector<FieldInfo>& fields() const override { return fields_; }
    int32_t recordCount() const override { return layout_.recordCount; }
    bool rewind() override;
    bool advance() override;
    std::string text(int index) const override;
    void appendText(int index, std::string& out) const override;

private:
    ParadoxTable(BoundedFile file, ParadoxLayout layout, px_doc* doc, BoundedFile blobFile);
    bool loadBlock(int number);
    void appendBlobText(const FieldLayout& field, std::string_view bytes, std::string& out) const;

    BoundedFile file_;
    ParadoxLayout layout_;
    px_doc* doc_;
    CodePageDecoder decoder_;
    BlobFile blobs_;
    std::vector<FieldInfo> fields_;

    BlockReader blocks_{file_, layout_};
    std::string_view block_; // the current data block, in the reader's piece
    int nextBlock_ = 0;
    int recordsInBlock_ = 0;
    int recordInBlock_ = -1;
    int blocksVisited_ = 0;
    bool atRecord_ = false;
};

} // namespace host::data::paradox
