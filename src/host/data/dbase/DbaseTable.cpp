// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/data/dbase/DbaseTable.h"

#include "host/data/FileNames.h"
#include "host/data/ValueText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <shapefil.h>

namespace host::data::dbase {

namespace {

// shapelib opens "NAME.dbf" or "NAME.DBF" (and "NAME.cpg") itself; these hooks hand it the
// files that were found without regard to case, and checked and opened, instead.
thread_local const BoundedFile* openingDbf = nullptr;
// Set only while DBFOpenLL runs and null otherwise. Being per thread, tables opened on two threads
// at once do not get each other's files.
thread_local const BoundedFile* openingCpg = nullptr;

// Only the extension of the requested name counts; the rest is a placeholder chosen by
// DbaseTable::open. A null result tells shapelib that there is no such file, which is the normal
// answer for a table without a .cpg.
SAFile openHook(const char* name, const char* /*access: shapelib only reads here*/) {
    const std::string requested = name;
    const std::string ext = requested.size() >= 4 ? requested.substr(requested.size() - 4) : "";
    const BoundedFile* actual = nullptr;
    if (sameNameIgnoringCase(ext, ".dbf")) {
        actual = openingDbf;
    } else if (sameNameIgnoringCase(ext, ".cpg")) {
        actual = openingCpg;
    }
    if (actual == nullptr || !actual->isOpen()) {
        return nullptr;
    }
    return reinterpret_cast<SAFile>(actual->openStream());
}

// Replaces shapelib's default error hook, which would print to stderr; callers learn of a failure
// from the return values.
void quietError(const char*) {}

DBFHandle handleOf(void* handle) {
    return static_cast<DBFHandle>(handle);
}

// A .cpg file wins over the language driver byte of the header. shapelib gives "LDID/" and a
// number when it took the code page from that byte, so such a text goes on to our own table of
// ids. Where neither source gives a page, 1252 is used.
int codePageOf(DBFHandle dbf, int languageDriver) {
    if (dbf->pszCodePage != nullptr) {
        const std::string cpg = dbf->pszCodePage;
        if (cpg.rfind("LDID/", 0) != 0) {
            // A .cpg file: "UTF-8", "1252", "CP1252", "ANSI 1252", ...
            if (sameNameIgnoringCase(cpg.substr(0, 5), "UTF-8") ||
                sameNameIgnoringCase(cpg, "UTF8")) {
                return 65001;
            }
            // The first run of digits is the page: "ANSI 1252" gives 1252. UTF-8 has to be
            // recognised before this, or its 8 would be taken for a page number.
            const size_t digit = cpg.find_first_of("0123456789");
            if (digit != std::string::npos) {
                return std::atoi(cpg.c_str() + digit);
            }
        }
    }
    const int page = codePageOfLanguageDriver(languageDriver);
    return page != 0 ? page : 1252;
}

// "20240131" becomes "01/31/2024". A blank date yields no numbers and so an empty text, as does
// year 0. The copy is there because sscanf needs a terminated string and `raw` is a view into the
// record.
std::string dateText(std::string_view raw) {
    int year = 0, month = 0, day = 0;
    const std::string s(raw);
    if (std::sscanf(s.c_str(), "%4d%2d%2d", &year, &month, &day) != 3 || year == 0) {
        return "";
    }
    return text::date(year, month, day);
}

// A value that is neither true nor false, such as a blank or '?', gives an empty text.
std::string logicalText(char c) {
    switch (c) {
    case 'T':
    case 't':
    case 'Y':
    case 'y':
        return text::logical(true);
    case 'F':
    case 'f':
    case 'N':
    case 'n':
        return text::logical(false);
    default:
        return "";
    }
}

std::string trimmed(std::string_view raw) {
    const size_t begin = raw.find_first_not_of(' ');
    return begin == std::string_view::npos ? "" : std::string(text::trimRight(raw.substr(begin)));
}

} // namespace

std::unique_ptr<DbaseTable> DbaseTable::open(const std::string& path, std::string* error) {
    const auto refuse = [&](const std::string& file, const std::string& reason) {
        if (error != nullptr) {
            *error = file + ": " + reason;
        }
        return nullptr;
    };
    BoundedFile file(path);
    if (!file.isOpen()) {
        return refuse(path, file.openError());
    }
    // The files beside the table are opened now too, so that one of them that cannot be read
    // is named at once rather than met in the middle of a scan.
    BoundedFile cpgFile;
    if (const auto cpg = findSibling(path, ".cpg")) {
        cpgFile = BoundedFile(cpg->string());
        if (!cpgFile.isOpen()) {
            return refuse(cpg->string(), cpgFile.openError());
        }
    }
    BoundedFile memoFile;
    if (const auto memo = findSibling(path, ".dbt")) {
        memoFile = BoundedFile(memo->string());
        if (!memoFile.isOpen()) {
            return refuse(memo->string(), memoFile.openError());
        }
    }
    return open(std::move(file), std::move(memoFile), std::move(cpgFile), path, error);
}

// Our own check comes first, so shapelib only sees a file whose lengths and counts agree with its
// size. The `file` and `cpgFile` parameters must outlive the DBFOpenLL call, because the hook
// reaches them through the thread's pointers.
std::unique_ptr<DbaseTable> DbaseTable::open(BoundedFile file, BoundedFile memoFile,
                                             BoundedFile cpgFile, const std::string& name,
                                             std::string* error) {
    const auto refuse = [&](const std::string& reason) {
        if (error != nullptr) {
            *error = name + ": " + reason;
        }
        return nullptr;
    };
    auto layout = checkDbaseFile(file);
    if (!layout) {
        return refuse("not a dBASE table, or a damaged one");
    }
    SAHooks hooks;
    SASetupDefaultHooks(&hooks);
    hooks.FOpen = openHook;
    hooks.Error = quietError;
    openingDbf = &file;
    openingCpg = &cpgFile;
    // Cleared so that a nonzero value after a failed open comes from that open and not from an
    // earlier call.
    errno = 0;
    // shapelib makes the names it opens from this one; the hooks hand it the files above.
    DBFHandle dbf = DBFOpenLL("table.dbf", "rb", &hooks);
    // These point to parameters that end with this function, so they are reset on success and
    // failure alike.
    openingDbf = nullptr;
    openingCpg = nullptr;
    if (dbf == nullptr) {
        return refuse(errno != 0 ? std::strerror(errno) : "not a dBASE table, or a damaged one");
    }
    // Records are read by shapelib but cut into fields by our layout, so both must agree on the
    // fields and the record count. The handle has no owner yet, hence the explicit close.
    if (DBFGetFieldCount(dbf) != static_cast<int>(layout->fields.size()) ||
        DBFGetRecordCount(dbf) != layout->recordCount) {
        DBFClose(dbf);
        return refuse("not a dBASE table, or a damaged one");
    }
    // The constructor is private, which rules out std::make_unique. From here on the destructor
    // closes the handle.
    return std::unique_ptr<DbaseTable>(
        new DbaseTable(dbf, std::move(*layout), std::move(memoFile)));
}

// Members are set up in the order the class declares them: layout_ is filled before decoder_ reads
// the language driver from it. The parameter `layout` has been moved from by then and must not be
// used.
DbaseTable::DbaseTable(void* handle, DbaseLayout layout, BoundedFile memoFile)
    : handle_(handle), layout_(std::move(layout)),
      decoder_(codePageOf(handleOf(handle), layout_.languageDriver)), memos_(std::move(memoFile)) {
    fields_.reserve(layout_.fields.size());
    for (const DbaseField& field : layout_.fields) {
        fields_.push_back({decoder_.toUtf8(field.name), typeName(field.type)});
    }
}

DbaseTable::~DbaseTable() {
    DBFClose(handleOf(handle_));
}

// Walks the file on the first call and keeps the result, so later calls cost nothing.
int32_t DbaseTable::recordCount() const {
    if (!liveRecords_) {
        // One record at a time through shapelib's buffer; the scan keeps its own copy of the
        // current record, so counting in the middle of it changes nothing there.
        int32_t live = 0;
        for (int i = 0; i < layout_.recordCount; ++i) {
            if (!DBFIsRecordDeleted(handleOf(handle_), i)) {
                ++live;
            }
        }
        liveRecords_ = live;
    }
    return *liveRecords_;
}

bool DbaseTable::rewind() {
    // One before the first record, because advance steps forward before it reads.
    position_ = -1;
    return advance();
}

bool DbaseTable::advance() {
    // Emptied first, so that text gives "" for every field once the scan has ended or failed.
    record_.clear();
    while (++position_ < layout_.recordCount) {
        const char* tuple = DBFReadTuple(handleOf(handle_), position_);
        // A failed read ends the scan: the position moves to the end, and further calls return
        // false until rewind.
        if (tuple == nullptr) {
            position_ = layout_.recordCount;
            return false;
        }
        if (tuple[0] != '*') {
            // Copied with an explicit length, since the tuple lies in shapelib's own buffer, which
            // the next read overwrites, and may hold NUL bytes.
            record_.assign(tuple, static_cast<size_t>(layout_.recordLength));
            return true;
        }
    }
    // Put back to the end because the loop has stepped past it on repeated calls; the position
    // would otherwise grow with each one.
    position_ = layout_.recordCount;
    return false;
}

std::string DbaseTable::text(int index) const {
    // An empty record means that no record is current: before the first rewind, or after the end.
    if (record_.empty() || index < 0 || index >= static_cast<int>(layout_.fields.size())) {
        return "";
    }
    const DbaseField& field = layout_.fields[static_cast<size_t>(index)];
    const std::string_view raw = std::string_view(record_).substr(
        static_cast<size_t>(field.offset), static_cast<size_t>(field.length));
    switch (field.type) {
    case 'C':
        // Only the end is trimmed; leading blanks belong to the value.
        return decoder_.toUtf8(text::trimRight(raw));
    case 'N':
    case 'F': {
        const std::string number = trimmed(raw);
        // A field filled with asterisks holds a number too wide for it, and reads as empty, like a
        // blank one.
        return number.find_first_not_of("*") == std::string::npos ? "" : number;
    }
    case 'D':
        return dateText(raw);
    case 'L':
        return logicalText(raw[0]);
    // Only the memo types get here, as checkDbaseFile refuses unknown letters. An empty memo is a
    // value, while a block number that leads nowhere is reported through valueLost.
    default: {
        const auto memo = memos_.read(raw);
        if (!memo) {
            valueLost();
            return "";
        }
        return field.type == 'M' ? decoder_.toUtf8(text::trimRight(*memo)) : text::hex(*memo);
    }
    }
}

} // namespace host::data::dbase
