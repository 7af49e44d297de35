// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "winword/DocumentEngine.h"
#include "winword/WriterEngine.h"
#include "winword/WriterText.h"

#include <atomic>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/uno/Reference.hxx>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

namespace winword {

// What a failed call into LibreOffice took with it: only the document, or LibreOffice itself
// and every document in it.
enum class Lost { Document, Office };

// A call into LibreOffice that failed, and what is gone with it.
struct OfficeFailure {
    Lost lost = Lost::Document;
    std::string reason;
};

// What a call into LibreOffice was made on.
enum class CallOn { Office, Document };

// One document in Writer, and where the next text goes.
struct OfficeDocument {
    css::uno::Reference<css::text::XTextDocument> document;
    css::uno::Reference<css::text::XTextCursor> cursor;
};

// A row of a new table that holds more parts than the table has columns: its extra tabs stay
// text in its last cell.
struct LongRow {
    std::size_t paragraph = 0;         // counted from the table's first row
    std::vector<std::size_t> keptTabs; // their UTF-16 columns in the paragraph
};

// The table to make of paragraphs `first` to `last` (counted from 0 in the document).
struct TableOrder {
    std::size_t first = 0;
    std::size_t last = 0;
    int columns = 1;
    std::vector<LongRow> longRows;
    char16_t keptTabMark = u'\uE000'; // a character the table's text does not hold
};

// One LibreOffice, started by us or found on its pipe, and the calls made into it. Every
// call but abandon() comes from one thread, the engine's worker; every failure is thrown as
// an OfficeFailure.
class WriterOffice {
public:
    explicit WriterOffice(WriterSettings settings);
    // Ends the LibreOffice it started, unless that shows documents in Writer's windows: those
    // stay with the user.
    ~WriterOffice();
    WriterOffice(const WriterOffice&) = delete;
    WriterOffice& operator=(const WriterOffice&) = delete;

    // Connects to the LibreOffice on the pipe; starts one first when none answers, and waits
    // for it within the start limit.
    void connect();
    OfficeDocument newDocument();
    void append(OfficeDocument& document, const std::u16string& text);
    void insertAt(OfficeDocument& document, WriterPosition at, const std::u16string& text);
    void makeTable(OfficeDocument& document, const TableOrder& order);
    // Stores the document as `path` in `format`, with `title` as its title.
    void store(OfficeDocument& document, const std::string& path, FileFormat format,
               const std::string& title);

    // From any thread: every call into LibreOffice, running or to come, fails at once. A
    // LibreOffice we started is killed; one we found is let go.
    void abandon(const std::string& why);

    // The failure that an exception of a UNO call means.
    OfficeFailure failure(const std::string& what, CallOn on);

private:
    bool tryConnect();
    // Whether any document is open in LibreOffice.
    bool holdsDocuments();
    void start();
    // The start's status when the LibreOffice we started has ended, else "".
    std::string endedProcess();
    void endStartedProcess();

    WriterSettings settings_;
    std::string pipeName_;
    css::uno::Reference<css::uno::XComponentContext> local_;
    css::uno::Reference<css::uno::XComponentContext> remote_;
    css::uno::Reference<css::frame::XDesktop2> desktop_;
    std::mutex processMutex_;
    pid_t started_ = 0;
    std::string endStatus_;
    std::atomic<bool> abandoned_{false};
    std::string abandonReason_;
};

} // namespace winword
