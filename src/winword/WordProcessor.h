// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "winword/Document.h"
#include "winword/DocumentEngine.h"
#include "winword/DocumentSaver.h"
#include "winword/WordBasic.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace winword {

using ConversationId = std::uint64_t;

// A document that must be saved, with the state to save.
struct SaveRequest {
    int number = 0;
    std::string baseName;
    std::uint64_t revision = 0;
    std::shared_ptr<const DocumentContent> content; // the model's, as it was then
    std::shared_ptr<const DocumentImage> image;     // what the save writes
    // Never finished (its conversation broke off or is still open at exit): kept only in the
    // fallback folder as "DocumentN (incomplete)", and dropped when it holds only its header.
    bool incomplete = false;
    bool headerOnly = false;
    // This state already has its copy in the fallback folder: a failed save makes no second.
    bool fallbackKept = false;
};

// How a conversation ended: with a terminate, or broken off (the client hung up, died, or
// broke the protocol) in the middle of whatever it was doing.
enum class ConversationEnd { Terminated, Broken };

// The word processor without its window or its socket: the documents, the active one, and
// the WordBasic commands that act on it. New documents are numbered past every
// DocumentN.docx already in the save folder, so a name is never taken twice. Each document is
// winword's model of it (Document) and the document that the user gets from the engine.
class WordProcessor {
public:
    explicit WordProcessor(std::string saveFolder, std::unique_ptr<DocumentEngine> engine = {});
    ~WordProcessor();

    struct Result {
        bool accepted = false;
        std::string reason; // Why a command was refused.
        std::string answer; // What an accepted command gives back: the file a save wrote.
        static Result accept(std::string answer = {}) { return {true, {}, std::move(answer)}; }
        static Result refuse(std::string reason) { return {false, std::move(reason), {}}; }
    };
    // Runs a command of one or more bracketed statements for `conversation`. A malformed
    // command runs nothing. Statements run in order; one that is refused stops the rest.
    // A conversation's statements act on the document that its own FileNewDefault made, so
    // that conversations at the same time never mix; before it has made one, on the active
    // document. `done` gets the outcome on this thread, once the engine has done its part
    // (maybe before execute returns); the conversation's next command must wait for it.
    using Done = std::function<void(Result)>;
    void execute(ConversationId conversation, std::string_view command, Done done);
    // The same, for an engine that does everything at once (winword's own).
    Result execute(ConversationId conversation, std::string_view command);

    const DocumentEngine& engine() const { return *engine_; }

    const std::string& saveFolder() const { return saveFolder_; }
    // What every new document starts with: its author, language and paper (the title and
    // the time of its making are its own).
    void setDocumentDefaults(DocumentInfo defaults) { defaults_ = std::move(defaults); }
    // Where a document goes when its save fails (empty: nowhere, it stays in memory only),
    // and who hears of every failed save.
    void setFallbackFolder(std::string folder) { fallbackFolder_ = std::move(folder); }
    const std::string& fallbackFolder() const { return fallbackFolder_; }
    void setSaveFailureReport(std::function<void(const std::string&)> report) {
        reportSaveFailure_ = std::move(report);
    }
    std::vector<std::string> windowTitles() const;
    std::string windowTitle() const;
    const Document* activeDocument() const;
    std::size_t documentCount() const { return documents_.size(); }
    // False once document `number` is saved and no longer active: no command can change it
    // any more, so its content is let go and only its name is kept.
    bool holdsContent(int number) const;

    // What must be saved when `conversation` ends: its documents with unsaved changes, as
    // incomplete ones when it broke off.
    std::vector<SaveRequest> conversationEnded(ConversationId conversation,
                                               ConversationEnd end = ConversationEnd::Terminated);
    // Every document with unsaved changes, for the save at exit; those of conversations still
    // open are incomplete.
    std::vector<SaveRequest> unsavedDocuments();
    // True when every document is saved as it stands: none changed since its last finished
    // save (or since its copy went to the fallback folder), none still waiting for one.
    bool everythingSaved() const;
    // Records a finished save; later changes make the document unsaved again.
    void markSaved(int number, std::uint64_t revision, const std::string& path);
    // An unfinished document dropped because it held only its header: nothing is left to save.
    void markDropped(int number, std::uint64_t revision);
    // A save that failed: the document stays unsaved (and is tried again at exit), is listed
    // among the window titles, and `result` says whether the fallback folder got a copy.
    void markSaveFailed(int number, std::uint64_t revision, const SaveResult& result);
    // Whether revision `revision` of document `number` already has its copy in the fallback
    // folder, so that another failure need not make a second one.
    bool keptInFallback(int number, std::uint64_t revision) const;

    // Saved files in the order they were written.
    const std::vector<std::string>& savedFiles() const { return savedFiles_; }

private:
    struct Entry {
        int number = 0;
        // Null once released: saved and no longer active.
        std::unique_ptr<Document> document;
        std::unique_ptr<EngineDocument> engineDocument; // released with `document`
        ConversationId creator = 0;
        bool creatorLive = true; // its conversation may still send statements to it
        std::uint64_t savedRevision = 0;
        std::uint64_t queuedRevision = 0;
        bool everSaved = false;
        bool lastSaveFailed = false;
        std::uint64_t keptRevision = 0; // plus one: its copy in the fallback folder
        bool incomplete = false;        // never to be saved as a whole document
        bool closed = false;            // no statement acts on it any more
    };

    struct Command;
    class StepDone;
    void proceed(Command& command);
    // A command done with: its statements go, and the room of a large one.
    void letGo(Command& command);
    void run(ConversationId conversation, const Statement& statement, StepDone done);
    void newDocument(ConversationId conversation, Done done);
    // Saves `entry` now: as `path`, or under its own name in the save folder when `path` is
    // empty; a failure falls back to the fallback folder.
    void saveNow(Entry& entry, const std::string& path, Done done);
    // FileCloseIncomplete: keeps `entry` in the fallback folder as incomplete, or drops it.
    void closeIncomplete(Entry& entry, Done done);
    // No save is needed any more for this state of the document.
    void settle(Entry& entry, std::uint64_t revision);
    Entry* active();
    // The document that `conversation`'s statements act on, or null.
    Entry* target(ConversationId conversation);
    Entry* find(int number);
    const Entry* find(int number) const;
    void releaseFinishedDocuments();
    SaveRequest requestFor(Entry& entry);
    bool needsSave(const Entry& entry) const;
    std::string resolve(const std::string& name) const;

    std::string saveFolder_;
    DocumentInfo defaults_;
    std::string fallbackFolder_;
    std::function<void(const std::string&)> reportSaveFailure_;
    std::vector<Entry> documents_;
    int lastNumber_ = 0;
    std::vector<std::string> savedFiles_;
    // Commands running and done with, kept for the next ones: a command costs no allocation
    // of its own (there is one each record of an export).
    std::vector<std::unique_ptr<Command>> commands_;
    std::vector<Command*> idleCommands_;
    std::uint64_t lastStep_ = 0;
    // Last, so that it goes first: no engine calls back into a processor being destroyed.
    std::unique_ptr<DocumentEngine> engine_;
};

} // namespace winword
