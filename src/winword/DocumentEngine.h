// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "winword/Document.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace winword {

struct SaveResult;

// The file formats a save can ask for, told by the extension of the name it is saved as.
enum class FileFormat { Docx, Odt };
// ".odt" (in any letter case) is ODF; every other name is a .docx.
FileFormat formatOfName(std::string_view fileName);

// The state of a document to be saved, taken when the save was asked for.
class DocumentImage {
public:
    virtual ~DocumentImage() = default;
    // Writes the document as a new file at `path` (a temporary name: the caller moves it into
    // place) in `format`. May run on any thread and take long, but must end within a bound of
    // its own. False with the reason.
    virtual bool write(const std::string& path, FileFormat format, std::string* error) const = 0;
    // What a copy in the fallback folder writes: this image, or, once this image cannot be
    // written any more (the word processor behind it lost), one that still can (winword's own
    // model as .docx), so that no document is lost with its word processor.
    virtual const DocumentImage& rescue() const { return *this; }
};

// Done when an engine has carried out its part of a statement: empty, or why it could not
// (which the client gets as the refusal of its command).
using EngineDone = std::function<void(std::string refusal)>;

// One document of an engine: the document that the user gets, kept in step with winword's
// model of it (Document), which decides every effect of a statement (where text goes, which
// paragraphs a table takes, its columns and cells). Each call comes on the server's thread
// after the model has carried out the statement, in the order of the statements; the next
// call of the same document comes only after `done` of the last one. `done` runs on the
// server's thread, possibly before the call returns, and exactly once.
class EngineDocument {
public:
    virtual ~EngineDocument() = default;
    // `text` went into the model at byte `at`.
    virtual void inserted(const Document& model, std::size_t at, std::string_view text,
                          EngineDone done) = 0;
    // The model made `table` (already in model.content().tables).
    virtual void tableMade(const Document& model, const TableRange& table, EngineDone done) = 0;
    // What a save writes: the document after every statement so far.
    virtual std::shared_ptr<const DocumentImage> image(const Document& model) = 0;
};

// Where a conversation's save runs: `save` writes and places the file (it may call
// DocumentImage::write), `done` gets its result on the server's thread.
using SaveWork = std::function<SaveResult()>;
using SaveDone = std::function<void(const SaveResult&)>;

// Runs saves away from the server's thread, so that titles, new conversations and other
// documents' commands are answered while a large document is written: `save` runs on a thread
// of its own, and `done` gets its result back on the server's thread.
class SaveRunner {
public:
    virtual ~SaveRunner() = default;
    virtual void run(SaveWork save, SaveDone done) = 0;
};

// Makes the documents that the user gets: winword's own (the model saved as .docx) or
// another word processor's. An engine must never keep the server's thread waiting for long:
// slow work runs elsewhere and reports back through the done callbacks.
class DocumentEngine {
public:
    virtual ~DocumentEngine() = default;
    // The engine's name as the --engine option spells it.
    virtual std::string name() const = 0;
    // A new document for the new, empty `model`; `done` gets it, or null and why not.
    using MadeDone = std::function<void(std::unique_ptr<EngineDocument>, std::string refusal)>;
    virtual void newDocument(const Document& model, MadeDone done) = 0;
    // Runs a save that a statement asked for (FileSave, FileSaveAs) and hands its result to
    // `done`, on the server's thread.
    virtual void runSave(SaveWork save, SaveDone done) = 0;
};

} // namespace winword
