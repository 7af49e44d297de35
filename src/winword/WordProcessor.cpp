// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/WordProcessor.h"

#include <algorithm>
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

} // namespace

WordProcessor::WordProcessor(std::string saveFolder) : saveFolder_(std::move(saveFolder)) {}

WordProcessor::Result WordProcessor::execute(ConversationId conversation,
                                             std::string_view command) {
    const ParsedCommand parsed = parseCommand(command);
    if (!parsed.ok()) {
        return Result::refuse(parsed.error);
    }
    Result last = Result::accept();
    for (const Statement& statement : parsed.statements) {
        last = run(conversation, statement);
        if (!last.accepted) {
            return last;
        }
    }
    return last;
}

WordProcessor::Result WordProcessor::run(ConversationId conversation, const Statement& statement) {
    Entry* document = target(conversation);
    if (!std::holds_alternative<FileNewDefault>(statement) && document == nullptr) {
        return Result::refuse("no document is open");
    }
    return std::visit(Overloaded{
                          [&](const FileNewDefault&) -> Result {
                              int number = lastNumber_ + 1;
                              while (
                                  docxNameTaken(saveFolder_, "Document" + std::to_string(number))) {
                                  ++number;
                              }
                              lastNumber_ = number;
                              documents_.push_back(
                                  Entry{number, std::make_unique<Document>(number), conversation});
                              releaseFinishedDocuments();
                              return Result::accept();
                          },
                          [&](const Insert& insert) -> Result {
                              document->document->insert(insert.text);
                              return Result::accept();
                          },
                          [&](const StartOfDocument& start) -> Result {
                              document->document->startOfDocument(start.extendSelection);
                              return Result::accept();
                          },
                          [&](const TableInsertTable& table) -> Result {
                              const TableOutcome outcome =
                                  document->document->convertSelectionToTable(table.numColumns);
                              if (outcome != TableOutcome::Made) {
                                  return Result::refuse(tableRefusal(outcome));
                              }
                              return Result::accept();
                          },
                          [&](const FileSaveAs& saveAsStatement) -> Result {
                              return saveNow(*document, resolve(saveAsStatement.name));
                          },
                          [&](const FileSave&) -> Result { return saveNow(*document, {}); },
                      },
                      statement);
}

WordProcessor::Result WordProcessor::saveNow(Entry& entry, const std::string& path) {
    const auto content = entry.document->snapshot();
    const int number = entry.document->number();
    const std::uint64_t revision = entry.document->revision();
    SaveResult saved = path.empty()
                           ? saveUnderFreeName(*content, saveFolder_, entry.document->name())
                           : saveAs(*content, path);
    if (saved.ok) {
        markSaved(number, revision, saved.path);
        return Result::accept(saved.path);
    }
    saved = saveInFallback(*content, fallbackFolder_, entry.document->name(), std::move(saved));
    markSaveFailed(number, revision, saved);
    return Result::refuse(saved.error);
}

std::vector<std::string> WordProcessor::windowTitles() const {
    // A document whose save failed stays listed, so that a later conversation still sees it.
    std::vector<std::string> titles{windowTitle()};
    for (const Entry& entry : documents_) {
        if (entry.lastSaveFailed) {
            titles.push_back("Microsoft Word - Document" + std::to_string(entry.number) +
                             " (not saved)");
        }
    }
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
            return entry->document != nullptr ? &*entry : nullptr;
        }
    }
    return active();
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
    // Revisions are stored plus one so that zero means "nothing queued".
    entry.queuedRevision = entry.document->revision() + 1;
    return {entry.document->number(), entry.document->name(), entry.document->revision(),
            entry.document->snapshot()};
}

std::vector<SaveRequest> WordProcessor::conversationEnded(ConversationId conversation) {
    std::vector<SaveRequest> requests;
    for (Entry& entry : documents_) {
        if (entry.creator == conversation) {
            entry.creatorLive = false;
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
        if (needsSave(entry)) {
            requests.push_back(requestFor(entry));
        }
    }
    return requests;
}

bool WordProcessor::everythingSaved() const {
    return std::all_of(documents_.begin(), documents_.end(), [](const Entry& entry) {
        return entry.document == nullptr ||
               (entry.everSaved && entry.savedRevision == entry.document->revision());
    });
}

void WordProcessor::markSaved(int number, std::uint64_t revision, const std::string& path) {
    if (Entry* entry = find(number)) {
        entry->everSaved = true;
        entry->lastSaveFailed = false;
        entry->savedRevision = revision;
        entry->queuedRevision = 0;
    }
    savedFiles_.push_back(path);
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
