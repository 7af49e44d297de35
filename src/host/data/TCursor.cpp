// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/data/TCursor.h"

#include "host/data/Databases.h"
#include "host/data/FileNames.h"
#include "host/data/TableReader.h"
#include "host/data/dbase/DbaseTable.h"
#include "host/data/paradox/ParadoxTable.h"

namespace host::data {

namespace {

// Opens a table by name, or takes a reader opened elsewhere, and streams its records through the
// TableReader interface, whatever the format. open() resolves the name with the session and
// openTable() chooses the reader; first() must then succeed before next() and the value methods
// give anything. The scan turns on recno_: it is 0 until first() succeeds and again once next()
// fails, and no value is read while it is 0. The free functions answer questions about a table
// name and match lists of names to fields.
std::unique_ptr<TableReader> openFile(const std::filesystem::path& file, std::string* error) {
    const std::string ext = file.extension().string();
    if (sameNameIgnoringCase(ext, ".DB")) {
        return paradox::ParadoxTable::open(file.string(), error);
    }
    if (sameNameIgnoringCase(ext, ".DBF")) {
        return dbase::DbaseTable::open(file.string(), error);
    }
    *error = file.string() + ": not a table file";
    return nullptr;
}

std::unique_ptr<TableReader> openTable(const TableAddress& address, std::string* error) {
    if (const auto* table = std::get_if<DatabaseTable>(&address)) {
        return openDatabaseTable(*table, error);
    }
    return openFile(std::get<std::filesystem::path>(address), error);
}

} // namespace

bool isBlank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

bool isTable(const std::string& tableName, const Session& session) {
    const auto address = session.resolve(tableName);
    if (!address) {
        return false;
    }
    const auto* table = std::get_if<DatabaseTable>(&*address);
    // A database that cannot be asked may still hold it: opening it tells why it cannot be read.
    return table == nullptr || lookUpTable(*table, nullptr) != TableLookup::Missing;
}

bool isEmpty(const std::string& tableName, const Session& session) {
    TCursor cursor(session);
    return isEmpty(tableName, cursor);
}

bool isEmpty(const std::string& tableName, TCursor& opened) {
    // Closed first, so that a database's answer, which returns without opening anything, does not
    // leave the cursor on an earlier table.
    opened.close();
    if (const auto address = opened.session().resolve(tableName)) {
        // A database answers without counting every row.
        if (const auto* table = std::get_if<DatabaseTable>(&*address)) {
            // No answer counts as not empty.
            return databaseTableIsEmpty(*table).value_or(false);
        }
    }
    // A name that did not resolve comes here as well: open() fails on it again and leaves the
    // reason in openError().
    return opened.open(tableName) && opened.nRecords() == 0;
}

std::vector<int> fieldNumbersOf(const std::vector<std::string>& names,
                                const std::vector<ListedField>& fields) {
    std::vector<bool> taken(fields.size(), false);
    std::vector<int> numbers(names.size(), 0);
    // Every exact spelling first, so that a name that matches only without case never takes
    // the field of a later name spelt exactly so.
    for (const bool exactCase : {true, false}) {
        // With fields NAME (1) and name (2), the names "Name" and "NAME" get 2 and 1: the exact
        // pass gives field 1 to "NAME", and the second pass leaves field 2 for "Name".
        for (std::size_t n = 0; n < names.size(); ++n) {
            // A number other than 0 ends the search and also keeps the second pass off names
            // already settled, which works because field numbers start at 1.
            for (std::size_t i = 0; numbers[n] == 0 && i < fields.size(); ++i) {
                const bool same = exactCase ? fields[i].name == names[n]
                                            : sameNameIgnoringCase(fields[i].name, names[n]);
                if (!taken[i] && same) {
                    taken[i] = true;
                    numbers[n] = fields[i].fieldNo;
                }
            }
        }
    }
    return numbers;
}

TCursor::TCursor(Session session) : session_(std::move(session)) {}

// Defined here because the unique_ptr needs the complete TableReader to delete it, and the header
// only declares that class.
TCursor::~TCursor() = default;

bool TCursor::open(const std::string& tableName) {
    // Whatever was open goes first, so a failed open leaves the cursor closed and not on the
    // earlier table. close() leaves openError_ alone, which is why it is cleared separately.
    close();
    openError_.clear();
    const auto address = session_.resolve(tableName);
    if (!address) {
        openError_ = "no table of that name";
        return false;
    }
    reader_ = openTable(*address, &openError_);
    return reader_ != nullptr;
}

void TCursor::open(std::unique_ptr<TableReader> reader) {
    close();
    openError_.clear();
    reader_ = std::move(reader);
}

void TCursor::close() {
    reader_.reset();
    // The cached indexes belong to the fields of the reader just dropped and would point at wrong
    // columns in the next table.
    fieldIndexByName_.clear();
    recno_ = 0;
    endedEarly_ = false;
    scanError_.clear();
}

bool TCursor::isOpen() const {
    return reader_ != nullptr;
}

int32_t TCursor::nRecords() const {
    return reader_ ? reader_->recordCount() : 0;
}

int TCursor::nFields() const {
    return reader_ ? static_cast<int>(reader_->fields().size()) : 0;
}

std::vector<std::string> TCursor::enumFieldNames() const {
    std::vector<std::string> names;
    if (reader_) {
        for (const FieldInfo& field : reader_->fields()) {
            names.push_back(field.name);
        }
    }
    return names;
}

std::string TCursor::fieldType(int fieldNo) const {
    return fieldNo >= 1 && fieldNo <= nFields()
               ? reader_->fields()[static_cast<size_t>(fieldNo - 1)].type
               : "";
}

std::string TCursor::fieldName(int fieldNo) const {
    return fieldNo >= 1 && fieldNo <= nFields()
               ? reader_->fields()[static_cast<size_t>(fieldNo - 1)].name
               : "";
}

bool TCursor::first() {
    recno_ = 0;
    recordLostValue_ = false;
    if (reader_ && reader_->rewind()) {
        recno_ = 1;
    }
    // nRecords() is 0 without a reader, so endedEarly_ can only be true when there is one, and the
    // next line may use it.
    endedEarly_ = recno_ == 0 && nRecords() > 0;
    scanError_ = endedEarly_ ? reader_->readError() : "";
    return recno_ == 1;
}

bool TCursor::next() {
    recordLostValue_ = false;
    if (!reader_ || recno_ == 0) {
        return false;
    }
    // The count bound keeps a table changed on disk from yielding more records than it has.
    if (recno_ >= reader_->recordCount() || !reader_->advance()) {
        // Compared before recno_ is reset. With 10 records, a failed advance() at record 7 is an
        // early end; at record 10 advance() is not even called, and the end is a normal one.
        endedEarly_ = recno_ < reader_->recordCount();
        scanError_ = endedEarly_ ? reader_->readError() : "";
        recno_ = 0;
        return false;
    }
    ++recno_;
    return true;
}

int32_t TCursor::recno() const {
    return recno_;
}

int TCursor::fieldIndex(const std::string& fieldName) const {
    if (!reader_) {
        return -1;
    }
    if (const auto known = fieldIndexByName_.find(fieldName); known != fieldIndexByName_.end()) {
        return known->second;
    }
    // The exact spelling first: "name" and "NAME" are two fields.
    int index = -1;
    const auto& fields = reader_->fields();
    for (size_t i = 0; i < fields.size() && index < 0; ++i) {
        if (fields[i].name == fieldName) {
            index = static_cast<int>(i);
        }
    }
    for (size_t i = 0; i < fields.size() && index < 0; ++i) {
        if (sameNameIgnoringCase(fields[i].name, fieldName)) {
            index = static_cast<int>(i);
        }
    }
    // A name that matches no field is kept too, as -1, so asking for it again costs no second
    // search.
    fieldIndexByName_.emplace(fieldName, index);
    return index;
}

std::string TCursor::value(const std::string& fieldName) const {
    // An unknown name gives -1 + 1 = 0, which appendValue() turns away as out of range, so the
    // result is "".
    return value(fieldIndex(fieldName) + 1);
}

std::string TCursor::value(int fieldNo) const {
    std::string text;
    appendValue(fieldNo, text);
    return text;
}

void TCursor::appendValue(int fieldNo, std::string& out) const {
    // A recno_ other than 0 implies an open reader, since close() resets both; the lines below
    // rely on that.
    if (recno_ == 0 || fieldNo < 1 || fieldNo > nFields()) {
        return;
    }
    // The reader's count runs on over all records, so only a change across this one call tells
    // that this value was lost. The flag then stays set until first() or next() moves the scan.
    const int lostBefore = reader_->lostValues();
    reader_->appendText(fieldNo - 1, out);
    recordLostValue_ = recordLostValue_ || reader_->lostValues() != lostBefore;
}

} // namespace host::data
