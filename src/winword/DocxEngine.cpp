// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/DocxEngine.h"

#include "winword/DocumentSaver.h"
#include "winword/DocxWriter.h"

namespace winword {
namespace {

class DocxDocument final : public EngineDocument {
public:
    void inserted(const Document&, std::size_t, std::string_view, EngineDone done) override {
        done({});
    }
    void tableMade(const Document&, const TableRange&, EngineDone done) override { done({}); }
    std::shared_ptr<const DocumentImage> image(const Document& model) override {
        return std::make_shared<DocxImage>(model.snapshot());
    }
};

} // namespace

bool DocxImage::write(const std::string& path, FileFormat format, std::string* error) const {
    // A .docx under another format's name would be a file that no reader of that format opens.
    if (format != FileFormat::Docx) {
        *error = "winword's own engine writes .docx only (.odt needs --engine writer)";
        return false;
    }
    return writeDocx(*content_, path, error);
}

void DocxEngine::newDocument(const Document&, MadeDone done) {
    done(std::make_unique<DocxDocument>(), {});
}

void DocxEngine::runSave(SaveWork save, SaveDone done) {
    if (saves_ != nullptr) {
        saves_->run(std::move(save), std::move(done));
    } else {
        done(save());
    }
}

} // namespace winword
