// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/data/samples/TableWriter.h"

#include "host/data/CodePage.h"
#include "host/data/paradox/Pxlib.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <shapefil.h>

namespace host::data::samples {

namespace {

// Subtracted from a serial day number so that 1 January of year 1 becomes day 1.
constexpr long julianDayOfYearOne = 1721425;
constexpr double msPerDay = 86400000.0;
// One byte for the sign and decimal places, then 16 bytes holding the 32 digits, two in each.
constexpr int bcdSize = 17;
constexpr int bcdDigits = 32;

// Handed to PX_new2 as the error handler so that pxlib prints nothing. Failures show only in the
// return values of its functions.
void quietErrors(pxdoc_t*, int, const char*, void*) {}

struct DateParts {
    int year = 0, month = 0, day = 0;
};

// Parts that sscanf cannot read stay 0, and no range is checked here.
DateParts parseDate(const std::string& text) {
    DateParts d;
    std::sscanf(text.c_str(), "%d-%d-%d", &d.year, &d.month, &d.day);
    return d;
}

// Milliseconds since midnight, in whole seconds because a fraction is not read: "13:45:10.5" gives
// 49510000.
long parseTimeMs(const std::string& text) {
    int h = 0, m = 0, s = 0;
    std::sscanf(text.c_str(), "%d:%d:%d", &h, &m, &s);
    return ((h * 60L + m) * 60L + s) * 1000L;
}

long daysOf(const DateParts& d) {
    return PX_GregorianToSdn(d.year, d.month, d.day) - julianDayOfYearOne;
}

// A fixedLength of 0 means that the width comes from the column's own length.
struct ParadoxType {
    const char* name;
    char code;
    int fixedLength;
};

constexpr ParadoxType paradoxTypes[] = {
    {"ALPHA", pxfAlpha, 0},         {"DATE", pxfDate, 4},           {"SHORT", pxfShort, 2},
    {"LONG", pxfLong, 4},           {"CURRENCY", pxfCurrency, 8},   {"NUMBER", pxfNumber, 8},
    {"LOGICAL", pxfLogical, 1},     {"MEMO", pxfMemoBLOb, 0},       {"BINARYBLOB", pxfBLOb, 0},
    {"FMTMEMO", pxfFmtMemoBLOb, 0}, {"OLEOBJ", pxfOLE, 0},          {"GRAPHIC", pxfGraphic, 0},
    {"TIME", pxfTime, 4},           {"TIMESTAMP", pxfTimestamp, 8}, {"AUTOINC", pxfAutoInc, 4},
    {"BCD", pxfBCD, bcdSize},       {"BYTES", pxfBytes, 0},
};

// The match is exact, case included. The pointer leads into the constant table, so State can keep
// it for the writer's whole life. An unknown name gives null.
const ParadoxType* paradoxType(const std::string& name) {
    for (const ParadoxType& type : paradoxTypes) {
        if (name == type.name) {
            return &type;
        }
    }
    return nullptr;
}

// A Paradox BCD value: byte 0 holds the sign (0x80 set when positive, 0x40 always) and the
// decimal places; 32 digits follow, a nibble each, the last `decimals` of them after the point.
// A negative value stores every digit complemented. False when the text is no plain decimal or
// does not fit.
bool encodeBcd(const std::string& value, int decimals, char* out) {
    if (decimals < 0 || decimals > bcdDigits) {
        return false;
    }
    const bool negative = !value.empty() && value[0] == '-';
    const size_t start = !value.empty() && (value[0] == '-' || value[0] == '+') ? 1 : 0;
    const size_t point = value.find('.', start);
    std::string whole =
        value.substr(start, point == std::string::npos ? std::string::npos : point - start);
    std::string fraction = point == std::string::npos ? "" : value.substr(point + 1);
    if ((whole.empty() && fraction.empty()) ||
        (whole + fraction).find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    // Leading zeros must not count towards the 32 digits. When the whole part is all zeros, or
    // empty, the search gives npos and the minimum erases everything there is.
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    // Pads or cuts the fraction to the field's places without rounding. With 2 places "12.5" gets
    // the fraction "50", and "1.999" keeps "99".
    fraction.resize(static_cast<size_t>(decimals), '0');
    const std::string digits = whole + fraction;
    if (digits.size() > static_cast<size_t>(bcdDigits)) {
        return false;
    }
    unsigned char bytes[bcdSize] = {};
    // With 2 places the byte is 0xC2 for a positive value and 0x42 for a negative one. The places
    // fit beside the sign bits because they are at most 32.
    bytes[0] = static_cast<unsigned char>((negative ? 0x40 : 0xC0) | decimals);
    const unsigned char complement = negative ? 0x0F : 0x00;
    // Nibbles 0 and 1 are byte 0; the digits fill nibbles 2 to 33, right-aligned.
    const size_t first = 2 + bcdDigits - digits.size();
    // For "12.5" with 2 places the digits are "1250" and first is 30, so bytes 15 and 16 become
    // 0x12 and 0x50. For "-12.5" they become 0xED and 0xAF, and the unused leading nibbles turn to
    // 0xF as well, since the filler zeros are complemented too.
    for (size_t nibble = 2; nibble < 2 + bcdDigits; ++nibble) {
        const unsigned char digit =
            nibble < first ? 0 : static_cast<unsigned char>(digits[nibble - first] - '0');
        const unsigned char stored = digit ^ complement;
        // An even nibble is the high half of its byte. The OR relies on the array having started
        // as zeros.
        bytes[nibble / 2] |= nibble % 2 == 0 ? static_cast<unsigned char>(stored << 4) : stored;
    }
    std::memcpy(out, bytes, bcdSize);
    return true;
}

// The types whose values go through PX_put_data_blob. One such column is enough for the table to
// need an .MB file.
bool isBlob(char code) {
    return code == pxfMemoBLOb || code == pxfBLOb || code == pxfFmtMemoBLOb || code == pxfOLE ||
           code == pxfGraphic;
}

} // namespace

// The result is in bytes of the code page, so its length can differ from that of the UTF-8 text.
// When no converter opens for the code page, the text goes through unchanged.
std::string encode(const std::string& utf8, int codePage) {
    const host::data::Recoding recoding("CP" + std::to_string(codePage) + "//TRANSLIT", "UTF-8");
    return recoding.isOpen() ? recoding.convert(utf8, "?") : utf8;
}

// ---------------------------------------------------------------------------------- Paradox

namespace {

// A file that is kept in memory until it is closed, then written whole. pxlib reads and seeks
// back through its file for every record it puts (some 150 calls a record): on a real file
// each is a system call, and a table of 200,000 records took 24 s to write.
class MemoryFile {
public:
    // A stream over a new MemoryFile that writes `path` when it is closed (fclose fails when
    // that write does).
    static FILE* open(const std::string& path) {
        // The stream owns this object from here on, and close() deletes it. If fopencookie fails,
        // close() will never run, so the object is deleted below.
        auto* file = new MemoryFile(path);
        FILE* stream = fopencookie(
            file, "w+",
            {&MemoryFile::read, &MemoryFile::write, &MemoryFile::seek, &MemoryFile::close});
        if (stream == nullptr) {
            delete file;
        }
        return stream;
    }

private:
    explicit MemoryFile(std::string path) : path_(std::move(path)) {}

    // Returns 0, which stdio takes as end of file, when the position is at or past the end of the
    // data.
    static ssize_t read(void* cookie, char* buffer, size_t size) {
        auto& file = *static_cast<MemoryFile*>(cookie);
        const size_t count =
            file.at_ < file.data_.size() ? std::min(size, file.data_.size() - file.at_) : 0;
        std::memcpy(buffer, file.data_.data() + file.at_, count);
        file.at_ += count;
        return static_cast<ssize_t>(count);
    }
    static ssize_t write(void* cookie, const char* buffer, size_t size) {
        auto& file = *static_cast<MemoryFile*>(cookie);
        // Writing past the end fills the gap with zeros, as a real file does: 4 bytes written at
        // position 20 of 10 bytes of data leave 24 bytes.
        if (file.data_.size() < file.at_ + size) {
            file.data_.resize(file.at_ + size, '\0');
        }
        std::memcpy(file.data_.data() + file.at_, buffer, size);
        file.at_ += size;
        return static_cast<ssize_t>(size);
    }
    // fopencookie expects the new absolute position back in *offset. A position past the end is
    // allowed and does not grow the data until something is written there. One before the start is
    // refused and leaves the position as it was.
    static int seek(void* cookie, off64_t* offset, int whence) {
        auto& file = *static_cast<MemoryFile*>(cookie);
        const off64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? static_cast<off64_t>(file.at_)
                                                  : static_cast<off64_t>(file.data_.size());
        if (base + *offset < 0) {
            errno = EINVAL;
            return -1;
        }
        file.at_ = static_cast<size_t>(base + *offset);
        *offset = static_cast<off64_t>(file.at_);
        return 0;
    }
    // The unique_ptr frees the object however the write ends. The stream's state after out.close()
    // covers opening, writing and flushing alike, and -1 here makes fclose fail, which is how
    // finish() learns of it.
    static int close(void* cookie) {
        std::unique_ptr<MemoryFile> file(static_cast<MemoryFile*>(cookie));
        std::ofstream out(file->path_, std::ios::binary | std::ios::trunc);
        out.write(file->data_.data(), static_cast<std::streamsize>(file->data_.size()));
        out.close();
        return out ? 0 : -1;
    }

    std::string path_;
    std::string data_;
    size_t at_ = 0;
};

} // namespace

// columns, types and offsets run in parallel: entry i of each describes field i. The constructor
// fills them and put() reads them.
struct ParadoxWriter::State {
    pxdoc_t* doc = nullptr;
    FILE* file = nullptr;
    pxblob_t* blob = nullptr;
    std::vector<Column> columns;
    std::vector<const ParadoxType*> types;
    // Where each field starts in the record. An 8-byte NUMBER followed by an ALPHA of 40 gives
    // offsets 0 and 8 and a recordSize of 48.
    std::vector<int> offsets;
    int recordSize = 0;
    int codePage = 1252;
    // True only from the last line of the constructor until finish(). While it is false, add()
    // refuses rows.
    bool good = false;

    // Writes one value at its field's place in the record. The caller passes no null cells. False
    // comes only from a BCD value that cannot be encoded or a blob that pxlib does not store.
    bool put(std::string& record, size_t i, const std::string& value) {
        char* at = record.data() + offsets[i];
        const Column& column = columns[i];
        const int length = types[i]->fixedLength != 0 ? types[i]->fixedLength : column.length;
        switch (types[i]->code) {
        case pxfAlpha: {
            std::string bytes = encode(value, codePage);
            // The text is cut or padded after encoding, so the field's length counts bytes of the
            // code page: "José" takes 4 in 1252, not the 5 of UTF-8. The padding is zero bytes,
            // not blanks.
            bytes.resize(static_cast<size_t>(length), '\0');
            std::memcpy(at, bytes.data(), static_cast<size_t>(length));
            return true;
        }
        case pxfBytes: {
            // Raw bytes: they are cut or padded to the field but never recoded.
            std::string bytes = value;
            bytes.resize(static_cast<size_t>(length), '\0');
            PX_put_data_bytes(doc, at, length, bytes.data());
            return true;
        }
        case pxfDate:
            PX_put_data_long(doc, at, 4, static_cast<int>(daysOf(parseDate(value))));
            return true;
        case pxfShort:
            PX_put_data_short(doc, at, 2, static_cast<short>(std::atoi(value.c_str())));
            return true;
        case pxfLong:
        case pxfAutoInc:
            PX_put_data_long(doc, at, 4, std::atoi(value.c_str()));
            return true;
        case pxfCurrency:
        case pxfNumber:
            PX_put_data_double(doc, at, 8, std::strtod(value.c_str(), nullptr));
            return true;
        case pxfLogical:
            // Any text other than exactly "T" is stored as 0.
            PX_put_data_byte(doc, at, 1, value == "T" ? 1 : 0);
            return true;
        case pxfTime:
            PX_put_data_long(doc, at, 4, static_cast<int>(parseTimeMs(value)));
            return true;
        case pxfTimestamp: {
            // Without a space the whole text is read as the date and the time counts as 0.
            // "0001-01-02 00:00:01" is day 2, so it becomes 2 * 86400000 + 1000 = 172801000.
            const size_t space = value.find(' ');
            const double ms =
                static_cast<double>(daysOf(parseDate(value.substr(0, space)))) * msPerDay +
                static_cast<double>(
                    space == std::string::npos ? 0 : parseTimeMs(value.substr(space + 1)));
            PX_put_data_double(doc, at, 8, ms);
            return true;
        }
        case pxfBCD:
            // pxlib's own encoder misplaces whole numbers and drops every digit when the
            // field has no decimal places.
            return encodeBcd(value, column.decimals, at);
        default: {
            // Only the two memo types hold text and are recoded. Pictures, OLE objects and other
            // binary values must keep their bytes exactly.
            std::string bytes = (types[i]->code == pxfMemoBLOb || types[i]->code == pxfFmtMemoBLOb)
                                    ? encode(value, codePage)
                                    : value;
            return PX_put_data_blob(doc, at, length, bytes.data(),
                                    static_cast<int>(bytes.size())) >= 0;
        }
        }
    }
};

// Failure shows as an early return that leaves good false, so callers learn of it from ok(), add()
// or finish(). A type name missing from paradoxTypes ends construction before a document exists,
// and finish() then returns false at once.
ParadoxWriter::ParadoxWriter(const std::string& path, std::vector<Column> columns, int codePage)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.columns = std::move(columns);
    s.codePage = codePage;
    // pxlib keeps and later frees the field array and names: they come from malloc.
    auto* fields = static_cast<pxfield_t*>(std::calloc(s.columns.size(), sizeof(pxfield_t)));
    bool needsBlobFile = false;
    for (size_t i = 0; i < s.columns.size(); ++i) {
        const ParadoxType* type = paradoxType(s.columns[i].type);
        if (type == nullptr) {
            std::free(fields);
            return;
        }
        s.types.push_back(type);
        const int length = type->fixedLength != 0 ? type->fixedLength : s.columns[i].length;
        fields[i].px_fname = strdup(encode(s.columns[i].name, codePage).c_str());
        fields[i].px_ftype = type->code;
        fields[i].px_flen = length;
        // Only BCD fields carry decimal places. put() passes the same number to encodeBcd(), so
        // the field's definition and its values agree.
        fields[i].px_fdc = type->code == pxfBCD ? s.columns[i].decimals : 0;
        s.offsets.push_back(s.recordSize);
        s.recordSize += length;
        needsBlobFile = needsBlobFile || isBlob(type->code);
    }
    s.doc = PX_new2(quietErrors, nullptr, nullptr, nullptr);
    // Nothing is written to the path yet: the table stays in memory until finish() closes this
    // stream.
    s.file = MemoryFile::open(path);
    if (s.file == nullptr || PX_create_fp(s.doc, fields, static_cast<int>(s.columns.size()), s.file,
                                          pxfFileTypNonIndexDB) < 0) {
        return;
    }
    s.doc->px_head->px_doscodepage = codePage;
    // The table name stored in the header is the file's name, never the whole path.
    const std::string base = path.substr(path.find_last_of('/') + 1);
    // Without a slash in the path, npos + 1 wraps to 0 and the whole path is taken as the name.
    PX_set_tablename(s.doc, base.c_str());
    if (needsBlobFile) {
        // The blob file stands beside the table under the same name: "dir/CUSTOMER.DB" gets
        // "dir/CUSTOMER.MB". pxlib opens it by path, so it does not pass through MemoryFile.
        const std::string mbPath = path.substr(0, path.find_last_of('.')) + ".MB";
        s.blob = PX_new_blob(s.doc);
        if (s.blob == nullptr || PX_create_blob_file(s.blob, mbPath.c_str()) < 0) {
            return;
        }
    }
    s.good = true;
}

// After an explicit finish() this second call finds no document and does nothing. Without one it
// still closes the table, but the result is lost.
ParadoxWriter::~ParadoxWriter() {
    finish();
}

bool ParadoxWriter::ok() const {
    return state_->good;
}

bool ParadoxWriter::add(const Row& row) {
    State& s = *state_;
    if (!s.good || row.size() != s.columns.size()) {
        return false;
    }
    // A null cell leaves its field as these zero bytes, which is how a blank value is stored.
    std::string record(static_cast<size_t>(s.recordSize), '\0');
    for (size_t i = 0; i < row.size(); ++i) {
        if (row[i] && !s.put(record, i, *row[i])) {
            // One value that cannot be stored rejects the row: its record is not put into the
            // table.
            return false;
        }
    }
    return PX_put_record(s.doc, record.data()) >= 0;
}

// The order matters: the blob goes first, while its document still exists, then the document, and
// the stream last, once pxlib has no more use for it. A second call returns false.
bool ParadoxWriter::finish() {
    State& s = *state_;
    if (s.doc == nullptr) {
        return false;
    }
    if (s.blob != nullptr) {
        PX_delete_blob(s.blob);
        // Clears the document's own pointer to the blob just deleted, before PX_delete works on
        // the document.
        s.doc->px_blob = nullptr;
        s.blob = nullptr;
    }
    PX_delete(s.doc);
    s.doc = nullptr;
    // pxlib leaves a file it was handed open: the table reaches the disk here.
    const bool written = s.file != nullptr && std::fclose(s.file) == 0;
    s.file = nullptr;
    // A writer whose construction failed part way is still closed and freed above, but reports
    // false even when its file was written.
    const bool good = s.good && written;
    s.good = false;
    return good;
}

// ------------------------------------------------------------------------------------ dBASE

struct DbaseWriter::State {
    DBFHandle dbf = nullptr;
    std::string path;
    std::vector<Column> columns;
    int codePage = 1252;
    bool hasMemo = false;
    std::string memoData; // the .DBT file, written at the end
    // Counted in blocks of 512 bytes. Block 0 is the header that finish() fills in, so memos start
    // at 1.
    uint32_t nextMemoBlock = 1;
    int records = 0;
    bool good = false;

    // Appends a memo to the .DBT data and returns the text its field stores: the number of its
    // first block, right-aligned in 10 characters, the width the constructor gives memo fields.
    std::string memoBlock(const std::string& bytes) {
        constexpr size_t blockSize = 512;
        if (memoData.empty()) {
            memoData.assign(blockSize, '\0');
        }
        const uint32_t block = nextMemoBlock;
        std::string memo = bytes + "\x1A\x1A";
        // Rounds up to whole blocks, with the two end marks counted. A memo of 510 bytes fills one
        // block exactly, and one of 600 takes two, moving nextMemoBlock from 1 to 3.
        memo.resize((memo.size() + blockSize - 1) / blockSize * blockSize, '\0');
        memoData += memo;
        nextMemoBlock += static_cast<uint32_t>(memo.size() / blockSize);
        char text[16];
        std::snprintf(text, sizeof text, "%10u", block);
        return text;
    }
};

namespace {

struct DbaseType {
    const char* name;
    char letter;
};
constexpr DbaseType dbaseTypes[] = {{"CHARACTER", 'C'}, {"NUMERIC", 'N'}, {"FLOAT", 'F'},
                                    {"DATE", 'D'},      {"LOGICAL", 'L'}, {"MEMO", 'M'},
                                    {"BINARY", 'B'},    {"OLE", 'G'},     {"GRAPHIC", 'P'}};

// Returns 0 for an unknown name, which the constructor takes as a reason to stop. The match is
// exact, case included.
char dbaseLetter(const std::string& name) {
    for (const DbaseType& type : dbaseTypes) {
        if (name == type.name) {
            return type.letter;
        }
    }
    return 0;
}

// Only drivers 1 and 2 have code pages of their own here; every other number is treated as 1252.
int codePageOfDriver(int driver) {
    return driver == 0x01 ? 437 : driver == 0x02 ? 850 : 1252;
}

} // namespace

DbaseWriter::DbaseWriter(const std::string& path, std::vector<Column> columns, int languageDriver)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.path = path;
    s.columns = std::move(columns);
    s.codePage = codePageOfDriver(languageDriver);
    // shapelib takes a code page written as "LDID/" and a number as the language driver byte of
    // the header, so driver 1 is passed as "LDID/1".
    const std::string ldid = "LDID/" + std::to_string(languageDriver);
    s.dbf = DBFCreateEx(path.c_str(), ldid.c_str());
    if (s.dbf == nullptr) {
        return;
    }
    for (const Column& column : s.columns) {
        const char letter = dbaseLetter(column.type);
        const bool memo = letter == 'M' || letter == 'B' || letter == 'G' || letter == 'P';
        // The type decides the width of dates (8, for "20240131"), logicals (1) and memo
        // references (10). Only character and number columns use their own length.
        const int width = letter == 'D' ? 8 : letter == 'L' ? 1 : memo ? 10 : column.length;
        if (letter == 0 || DBFAddNativeFieldType(s.dbf, encode(column.name, s.codePage).c_str(),
                                                 letter, width, column.decimals) < 0) {
            // The file stays open after this return, with good still false. finish() closes it,
            // from the destructor at the latest.
            return;
        }
        s.hasMemo = s.hasMemo || memo;
    }
    s.good = true;
}

DbaseWriter::~DbaseWriter() {
    finish();
}

bool DbaseWriter::ok() const {
    return state_->good;
}

bool DbaseWriter::add(const Row& row, bool deleted) {
    State& s = *state_;
    if (!s.good || row.size() != s.columns.size()) {
        return false;
    }
    // Records are numbered from 0 in the order of the calls, so each new number is one past the
    // last and makes shapelib append a record.
    const int record = s.records++;
    for (size_t i = 0; i < row.size(); ++i) {
        const int field = static_cast<int>(i);
        const char letter = dbaseLetter(s.columns[i].type);
        if (!row[i]) {
            // shapelib fills the field with its own null mark for the field's type.
            DBFWriteNULLAttribute(s.dbf, record, field);
            continue;
        }
        std::string value = *row[i];
        switch (letter) {
        case 'C':
            value = encode(value, s.codePage);
            break;
        case 'D': {
            int y = 0, m = 0, d = 0;
            // The field stores dates without dashes: "2023-01-05" becomes "20230105".
            std::sscanf(value.c_str(), "%d-%d-%d", &y, &m, &d);
            char text[16];
            std::snprintf(text, sizeof text, "%04d%02d%02d", y, m, d);
            value = text;
            break;
        }
        case 'N':
        case 'F': {
            const int width = s.columns[i].length;
            // DBFWriteAttributeDirectly puts the text at the left of the field as it comes, so
            // numbers are right-aligned here: "399.00" in a width of 10 gets four blanks in front.
            if (static_cast<int>(value.size()) < width) {
                value.insert(0, static_cast<size_t>(width) - value.size(), ' ');
            }
            break;
        }
        case 'L':
            break;
        default:
            // Reached by the four memo letters only, since the constructor accepted no unknown
            // type. The content goes to memoData and the field keeps just the block number. Only M
            // is text and gets recoded.
            value = s.memoBlock(letter == 'M' ? encode(value, s.codePage) : value);
            break;
        }
        if (!DBFWriteAttributeDirectly(s.dbf, record, field, value.data())) {
            return false;
        }
    }
    // A deleted record stays in the file with all its values and is only flagged.
    return !deleted || DBFMarkRecordDeleted(s.dbf, record, 1);
}

bool DbaseWriter::finish() {
    State& s = *state_;
    if (s.dbf == nullptr) {
        return false;
    }
    // Closing writes out what shapelib still holds. It has to come before the rename and before
    // the version byte is changed, as both work on the finished file.
    DBFClose(s.dbf);
    s.dbf = nullptr;
    bool good = s.good;
    // shapelib always names its file "NAME.dbf".
    const std::string written = s.path.substr(0, s.path.find_last_of('.')) + ".dbf";
    // For "ORDERS.DBF" shapelib writes "ORDERS.dbf", which is renamed to the path asked for. A
    // path already ending in ".dbf" needs no rename.
    if (written != s.path && std::rename(written.c_str(), s.path.c_str()) != 0) {
        good = false;
    }
    s.good = false;
    if (good && s.hasMemo) {
        // A table with a memo column but no memos still gets a .DBT file, made of the header block
        // alone.
        if (s.memoData.empty()) {
            s.memoData.assign(512, '\0');
        }
        const uint32_t next = s.nextMemoBlock;
        // The header starts with the number of the next free block, lowest byte first: 300 is
        // stored as 2C 01 00 00.
        for (int b = 0; b < 4; ++b) {
            s.memoData[static_cast<size_t>(b)] = static_cast<char>((next >> (8 * b)) & 0xFF);
        }
        s.memoData[16] = 0x03; // dBASE III memo file
        const std::string dbtPath = s.path.substr(0, s.path.find_last_of('.')) + ".DBT";
        std::ofstream(dbtPath, std::ios::binary) << s.memoData;
        // Version byte: dBASE III with a memo file.
        std::fstream dbf(s.path, std::ios::in | std::ios::out | std::ios::binary);
        // Opening for both reading and writing keeps the file's content, so only its first byte is
        // replaced.
        dbf.seekp(0);
        dbf.put(static_cast<char>(0x83));
        good = static_cast<bool>(dbf);
    }
    return good;
}

} // namespace host::data::samples
