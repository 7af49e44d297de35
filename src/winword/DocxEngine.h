// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "winword/DocumentEngine.h"

namespace winword {

// A model's content, written by the .docx writer (whatever the name's extension).
class DocxImage final : public DocumentImage {
public:
    explicit DocxImage(std::shared_ptr<const DocumentContent> content)
        : content_(std::move(content)) {}
    bool write(const std::string& path, FileFormat format, std::string* error) const override;

private:
    std::shared_ptr<const DocumentContent> content_;
};

// winword's own engine: the model is the document, and a save writes it as .docx. Statements
// are done at once, on the server's thread; saves on the runner's threads (without one, at
// once too).
class DocxEngine final : public DocumentEngine {
public:
    explicit DocxEngine(SaveRunner* saves = nullptr) : saves_(saves) {}
    std::string name() const override { return "winword"; }
    void newDocument(const Document& model, MadeDone done) override;
    void runSave(SaveWork save, SaveDone done) override;

private:
    SaveRunner* saves_;
};

} // namespace winword
