// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/WordProcessor.h"

#include "winword/DocxEngine.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace winword {
namespace {

template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

const char* tableRefusal(TableOutcome outcome) {
    switch (outcome) {
    case TableOutcome::NothingSelected:
        return "TableInsertTable: nothing is selected";
    case TableOutcome::TooManyColumns:
        return "TableInsertTable: a table has at most 63 columns";
    case TableOutcome::OverlapsTable:
        return "TableInsertTable: the selection holds a table";
    case TableOutcome::Made:
        break;
    }
    return "";
}

// Holds no more than its first paragraph: the header line of an export that sent no record.
bool holdsOnlyHeader(const DocumentContent& content) {
    const std::size_t end = content.text.find('\r');
    return end == std::string::npos || end + 1 == content.text.size();
}

// A title answer holds at most this many titles (docs/dde-protocol.md).
constexpr std::size_t kMaxTitles = 64;

} // namespace

// The statements of one command still to run, and what becomes of it. Kept by the processor
// and used again for later commands.
struct WordProcessor::Command {
    WordProcessor* processor = nullptr;
    ConversationId conversation = 0;
    std::string text;
    ParsedCommand parsed;
    std::size_t next = 0;
    Result last = Result::accept();
    Done done;
    // The step whose answer is awaited (0: none), whether it has come, and whether its run
    // returned before it did.
    std::uint64_t awaited = 0;
    bool answered = false;
    bool returned = false;
};

// What a statement's run answers through: small enough for std::function to hold without an
// allocation. An answer that is not the awaited one (given twice, or for a command that has
// finished since) changes nothing.
class WordProcessor::StepDone {
public:
    StepDone(Command& command, std::uint64_t step) : command_(&command), step_(step) {}
    void operator()(Result result) const {
        Command& command = *command_;
        if (command.awaited != step_) {
            return;
        }
        command.awaited = 0;
        command.answered = true;
        command.last = std::move(result);
        if (!command.last.accepted) {
            command.next = command.parsed.statements.size();
        }
        if (command.returned) {
            command.processor->proceed(command); // the engine answered later
        }
    }
    // For an engine's part of a statement: empty, or why it could not.
    void operator()(std::string refusal) const {
        (*this)(refusal.empty() ? Result::accept() : Result::refuse(std::move(refusal)));
    }

private:
    Command* command_;
    std::uint64_t step_;
};

WordProcessor::WordProcessor(std::string saveFolder, std::unique_ptr<DocumentEngine> engine)
    : saveFolder_(std::move(saveFolder)),
      engine_(engine != nullptr ? std::move(engine) : std::make_unique<DocxEngine>()) {}

WordProcessor::~WordProcessor() {
    // The engine's documents go while their engine is still there.
    documents_.clear();
}

WordProcessor::Result WordProcessor::execute(ConversationId conversation,
                                             std::string_view command) {
    auto outcome = std::make_shared<std::optional<Result>>();
    execute(conversation, command, [outcome](Result result) { *outcome = std::move(result); });
    return outcome->value_or(Result::refuse("the document engine is still at work"));
}

void WordProcessor::execute(ConversationId conversation, std::string_view command, Done done) {
    if (idleCommands_.empty()) {
        commands_.push_back(std::make_unique<Command>());
        commands_.back()->processor = this;
        idleCommands_.push_back(commands_.back().get());
    }
    Command& pending = *idleCommands_.back();
    // The statements' texts are views into the command's own copy, which outlives them.
    pending.text.assign(command);
    parseCommand(pending.text, pending.parsed);
    if (!pending.parsed.ok()) {
        Result refusal = Result::refuse(std::move(pending.parsed.error));
        letGo(pending);
        done(std::move(refusal));
        return;
    }
    idleCommands_.pop_back();
    pending.conversation = conversation;
    pending.next = 0;
    pending.last = Result::accept();
    pending.done = std::move(done);
    proceed(pending);
}

void WordProcessor::proceed(Command& command) {
    // A loop, not a chain of calls: a command may hold millions of statements.
    while (command.next < command.parsed.statements.size()) {
        command.awaited = ++lastStep_;
        command.answered = false;
        command.returned = false;
        run(command.conversation, command.parsed.statements[command.next++],
            StepDone(command, command.awaited));
        if (!command.answered) {
            command.returned = true;
            return;
        }
    }
    // Taken out first: `done` may run the conversation's next command, on this command.
    Done done = std::move(command.done);
    command.done = nullptr;
    Result last = std::move(command.last);
    letGo(command);
    idleCommands_.push_back(&command);
    done(std::move(last));
}

void WordProcessor::letGo(Command& command) {
    // The room of a large command goes: a command may be a whole frame, of 64 MiB.
    constexpr std::size_t kKeptRoom = 64 * 1024;
    command.parsed.statements.clear();
    if (command.text.capacity() > kKeptRoom) {
        command.text = std::string();
    }
    if (command.parsed.statements.capacity() * sizeof(Statement) > kKeptRoom) {
        command.parsed.statements = std::vector<Statement>();
    }
}

void WordProcessor::run(ConversationId conversation, const Statement& statement, StepDone done) {
    Entry* document = target(conversation);
    if (!std::holds_alternative<FileNewDefault>(statement) && document == nullptr) {
        done(Result::refuse("no document is open"));
        return;
    }
    const EngineDone engineDone = done;
    std::visit(Overloaded{
                   [&](const FileNewDefault&) { newDocument(conversation, done); },
                   [&](const Insert& insert) {
                       const std::size_t at = document->document->insertionPoint();
                       document->document->insert(insert.text);
                       document->engineDocument->inserted(*document->document, at, insert.text,
                                                          engineDone);
                   },
                   [&](const StartOfDocument& start) {
                       document->document->startOfDocument(start.extendSelection);
                       done(Result::accept());
                   },
                   [&](const TableInsertTable& table) {
                       Document& model = *document->document;
                       const TableOutcome outcome = model.convertSelectionToTable(table.numColumns);
                       if (outcome != TableOutcome::Made) {
                           done(Result::refuse(tableRefusal(outcome)));
                           return;
                       }
                       // The new table ends where the insertion point now stands.
                       const auto& tables = model.content().tables;
                       const auto made =
                           std::find_if(tables.begin(), tables.end(), [&](const TableRange& t) {
                               return t.end == model.insertionPoint();
                           });
                       document->engineDocument->tableMade(model, *made, engineDone);
                   },
                   [&](const FileSaveAs& saveAsStatement) {
                       saveNow(*document, resolve(saveAsStatement.name), done);
                   },
                   [&](const FileSave&) { saveNow(*document, {}, done); },
                   [&](const FileSummaryInfo& summary) {
                       // The model carries the title into what every save writes.
                       document->document->setTitle(summary.title);
                       done(Result::accept());
                   },
                   [&](const FileCloseIncomplete&) { closeIncomplete(*document, done); },
               },
               statement);
}

void WordProcessor::newDocument(ConversationId conversation, Done done) {
    int number = lastNumber_ + 1;
    while (docxNameTaken(saveFolder_, "Document" + std::to_string(number))) {
        ++number;
    }
    lastNumber_ = number;
    DocumentInfo info = defaults_;
    info.title = "Document" + std::to_string(number);
    info.created = std::chrono::system_clock::now();
    auto model = std::make_shared<std::unique_ptr<Document>>(
        std::make_unique<Document>(number, std::move(info)));
    const Document& made = **model;
    engine_->newDocument(made,
                         [this, conversation, number, model, done = std::move(done)](
                             std::unique_ptr<EngineDocument> engineDocument, std::string refusal) {
                             if (engineDocument == nullptr) {
                                 done(Result::refuse(std::move(refusal)));
                                 return;
                             }
                             documents_.push_back(Entry{number, std::move(*model),
                                                        std::move(engineDocument), conversation});
                             releaseFinishedDocuments();
                             done(Result::accept());
                         });
}

void WordProcessor::saveNow(Entry& entry, const std::string& path, Done done) {
    const Document& model = *entry.document;
    const int number = model.number();
    const std::uint64_t revision = model.revision();
    std::shared_ptr<const DocumentImage> image = entry.engineDocument->image(model);
    SaveWork save = [image, path, name = model.name(), folder = saveFolder_,
                     fallback = fallbackFolder_] {
        SaveResult saved =
            path.empty() ? saveUnderFreeName(*image, folder, name) : saveAs(*image, path);
        if (!saved.ok) {
            saved = saveInFallback(*image, fallback, name, std::move(saved));
        }
        return saved;
    };
    engine_->runSave(std::move(save),
                     [this, number, revision, done = std::move(done)](const SaveResult& saved) {
                         if (saved.ok) {
                             markSaved(number, revision, saved.path);
                             done(Result::accept(saved.path));
                         } else {
                             markSaveFailed(number, revision, saved);
                             done(Result::refuse(saved.error));
                         }
                     });
}

void WordProcessor::closeIncomplete(Entry& entry, Done done) {
    const Document& model = *entry.document;
    const int number = model.number();
    const std::uint64_t revision = model.revision();
    entry.incomplete = true;
    entry.closed = true;
    if (holdsOnlyHeader(model.content())) {
        markDropped(number, revision);
        done(Result::accept());
        return;
    }
    std::shared_ptr<const DocumentImage> image = entry.engineDocument->image(model);
    SaveWork save = [image, name = model.name(), fallback = fallbackFolder_] {
        return saveIncomplete(*image, fallback, name);
    };
    engine_->runSave(std::move(save),
                     [this, number, revision, done = std::move(done)](const SaveResult& saved) {
                         if (saved.ok) {
                             if (Entry* kept = find(number)) {
                                 kept->keptRevision = revision + 1;
                                 settle(*kept, revision);
                             }
                             done(Result::accept(saved.path));
                         } else {
                             markSaveFailed(number, revision, saved);
                             done(Result::refuse(saved.error));
                         }
                     });
}

std::vector<std::string> WordProcessor::windowTitles() const {
    // A document whose save failed stays listed, so that a later conversation still sees it;
    // past what an answer holds, the oldest of them are counted in one line.
    std::vector<std::string> unsaved;
    for (const Entry& entry : documents_) {
        if (entry.lastSaveFailed) {
            unsaved.push_back("Microsoft Word - Document" + std::to_string(entry.number) +
                              " (not saved)");
        }
    }
    std::vector<std::string> titles{windowTitle()};
    std::size_t from = 0;
    if (unsaved.size() > kMaxTitles - 1) {
        from = unsaved.size() - (kMaxTitles - 2);
        titles.push_back("Microsoft Word - " + std::to_string(from) + " older documents not saved");
    }
    titles.insert(titles.end(), unsaved.begin() + static_cast<std::ptrdiff_t>(from), unsaved.end());
    return titles;
}

std::string WordProcessor::windowTitle() const {
    const Document* document = activeDocument();
    return document == nullptr ? "Microsoft Word" : "Microsoft Word - " + document->name();
}

const Document* WordProcessor::activeDocument() const {
    return documents_.empty() ? nullptr : documents_.back().document.get();
}

WordProcessor::Entry* WordProcessor::active() {
    return documents_.empty() ? nullptr : &documents_.back();
}

WordProcessor::Entry* WordProcessor::target(ConversationId conversation) {
    // The newest document that the conversation made: it may make several.
    for (auto entry = documents_.rbegin(); entry != documents_.rend(); ++entry) {
        if (entry->creator == conversation && entry->creatorLive) {
            return entry->document != nullptr && !entry->closed ? &*entry : nullptr;
        }
    }
    // A document closed as incomplete stays so, whichever conversation speaks.
    Entry* entry = active();
    return entry != nullptr && !entry->closed ? entry : nullptr;
}

WordProcessor::Entry* WordProcessor::find(int number) {
    return const_cast<Entry*>(std::as_const(*this).find(number));
}

const WordProcessor::Entry* WordProcessor::find(int number) const {
    for (const Entry& entry : documents_) {
        if (entry.number == number) {
            return &entry;
        }
    }
    return nullptr;
}

bool WordProcessor::holdsContent(int number) const {
    const Entry* entry = find(number);
    return entry != nullptr && entry->document != nullptr;
}

void WordProcessor::releaseFinishedDocuments() {
    // A long-running winword serves export after export: what is saved and can no longer
    // change must not stay in memory. A save still running holds its own snapshot.
    for (std::size_t index = 0; index + 1 < documents_.size(); ++index) {
        Entry& entry = documents_[index];
        if (entry.document != nullptr && !entry.creatorLive && entry.everSaved &&
            entry.savedRevision == entry.document->revision()) {
            entry.document.reset();
            entry.engineDocument.reset();
        }
    }
}

bool WordProcessor::needsSave(const Entry& entry) const {
    if (entry.document == nullptr) {
        return false; // Released: saved in its final state.
    }
    const std::uint64_t revision = entry.document->revision();
    // A new document is saved even while empty; after that only changes count.
    const bool changed = !entry.everSaved || entry.savedRevision != revision;
    return changed && entry.queuedRevision != revision + 1;
}

SaveRequest WordProcessor::requestFor(Entry& entry) {
    const Document& model = *entry.document;
    // Revisions are stored plus one so that zero means "nothing queued".
    entry.queuedRevision = model.revision() + 1;
    SaveRequest request{model.number(), model.name(), model.revision(), model.snapshot(),
                        entry.engineDocument->image(model)};
    request.incomplete = entry.incomplete;
    request.headerOnly = holdsOnlyHeader(model.content());
    request.fallbackKept = entry.keptRevision == model.revision() + 1;
    return request;
}

std::vector<SaveRequest> WordProcessor::conversationEnded(ConversationId conversation,
                                                          ConversationEnd end) {
    std::vector<SaveRequest> requests;
    for (Entry& entry : documents_) {
        if (entry.creator == conversation) {
            entry.creatorLive = false;
            // What a conversation that broke off made is not known to be whole.
            entry.incomplete = entry.incomplete || end == ConversationEnd::Broken;
            if (needsSave(entry)) {
                requests.push_back(requestFor(entry));
            }
        }
    }
    releaseFinishedDocuments();
    return requests;
}

std::vector<SaveRequest> WordProcessor::unsavedDocuments() {
    std::vector<SaveRequest> requests;
    for (Entry& entry : documents_) {
        // A conversation still open at exit never finished its document.
        entry.incomplete = entry.incomplete || entry.creatorLive;
        if (needsSave(entry)) {
            requests.push_back(requestFor(entry));
        }
    }
    return requests;
}

bool WordProcessor::everythingSaved() const {
    return std::all_of(documents_.begin(), documents_.end(), [](const Entry& entry) {
        if (entry.document == nullptr) {
            return true;
        }
        const std::uint64_t revision = entry.document->revision();
        return (entry.everSaved && entry.savedRevision == revision) ||
               entry.keptRevision == revision + 1;
    });
}

void WordProcessor::markSaved(int number, std::uint64_t revision, const std::string& path) {
    // Saves of one document may end out of order: an older state's never undoes a newer's.
    if (Entry* entry = find(number)) {
        settle(*entry, revision);
    }
    savedFiles_.push_back(path);
    releaseFinishedDocuments();
}

void WordProcessor::settle(Entry& entry, std::uint64_t revision) {
    if (!entry.everSaved || revision >= entry.savedRevision) {
        entry.everSaved = true;
        entry.lastSaveFailed = false;
        entry.savedRevision = revision;
        entry.queuedRevision = 0;
    }
}

void WordProcessor::markDropped(int number, std::uint64_t revision) {
    if (Entry* entry = find(number)) {
        settle(*entry, revision);
    }
    releaseFinishedDocuments();
}

void WordProcessor::markSaveFailed(int number, std::uint64_t revision, const SaveResult& result) {
    if (Entry* entry = find(number)) {
        entry->queuedRevision = 0;
        entry->lastSaveFailed = true;
        if (!result.fallbackPath.empty()) {
            entry->keptRevision = revision + 1;
        }
    }
    if (reportSaveFailure_) {
        reportSaveFailure_("could not save Document" + std::to_string(number) + ": " +
                           result.error);
    }
}

bool WordProcessor::keptInFallback(int number, std::uint64_t revision) const {
    const Entry* entry = find(number);
    return entry != nullptr && entry->keptRevision == revision + 1;
}

std::string WordProcessor::resolve(const std::string& name) const {
    return !name.empty() && name.front() == '/' ? name : saveFolder_ + "/" + name;
}

} // namespace winword
