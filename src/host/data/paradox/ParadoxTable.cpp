// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/data/paradox/ParadoxTable.h"

#include "host/data/FileNames.h"
#include "host/data/ValueText.h"
#include "host/data/paradox/Pxlib.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>

namespace host::data::paradox {

namespace {

constexpr long julianDayOfYearOne = 1721425; // pxlib counts days from 1 January of year 1
constexpr int64_t msPerDay = 86400000;

// pxlib reports through this; a table that it refuses is simply one that does not open.
void quietErrors(pxdoc_t*, int, const char*, void*) {}

struct DocCloser {
    void operator()(pxdoc_t* doc) const {
        PX_close(doc);
        PX_delete(doc);
    }
};
using DocHandle = std::unique_ptr<pxdoc_t, DocCloser>;

bool sameFields(pxdoc_t* doc, const ParadoxLayout& layout) {
    if (PX_get_num_fields(doc) != static_cast<int>(layout.fields.size())) {
        return false;
    }
    for (size_t i = 0; i < layout.fields.size(); ++i) {
        const pxfield_t* field = PX_get_field(doc, static_cast<int>(i));
        if (field == nullptr ||
            static_cast<unsigned char>(field->px_ftype) != layout.fields[i].code ||
            field->px_flen != layout.fields[i].length) {
            return false;
        }
    }
    return true;
}

void setReason(std::string* error, std::string reason) {
    if (error != nullptr) {
        *error = std::move(reason);
    }
}

// What pxlib reads as it opens a table, the header and the head of every data block on the
// chain, is what the check read just before: pxlib reads it from there, not from the file
// again. ParadoxTable reads the records itself; pxlib reads nothing after opening, and a read
// of any byte the check did not read fails.
class CheckedStream {
public:
    CheckedStream(CheckedBytes bytes, const ParadoxLayout& layout, uint64_t fileSize)
        : bytes_(std::move(bytes)), headerSize_(static_cast<uint64_t>(layout.headerSize)),
          blockSize_(static_cast<uint64_t>(layout.blockSize)), fileSize_(fileSize) {}

    // A FILE that reads through `stream` and deletes it as it closes.
    static FILE* open(std::unique_ptr<CheckedStream> stream) {
        static const cookie_io_functions_t functions{.read = &CheckedStream::read,
                                                     .write = nullptr,
                                                     .seek = &CheckedStream::seek,
                                                     .close = &CheckedStream::close};
        FILE* file = ::fopencookie(stream.get(), "rb", functions);
        if (file != nullptr) {
            stream.release();
        }
        return file;
    }

    // pxlib has read what it needs.
    void forget() { bytes_ = {}; }

private:
    // The known bytes from `at` on, up to the first unknown one.
    std::string_view knownFrom(uint64_t at) const {
        if (at < bytes_.header.size()) {
            return std::string_view(bytes_.header).substr(static_cast<size_t>(at));
        }
        if (at < headerSize_) {
            return {};
        }
        const uint64_t block = (at - headerSize_) / blockSize_;
        const uint64_t within = (at - headerSize_) % blockSize_;
        if (block >= bytes_.blockHeads.size() || within >= dataBlockHeadSize ||
            !bytes_.blockHeads[static_cast<size_t>(block)]) {
            return {};
        }
        const DataBlockHead& head = *bytes_.blockHeads[static_cast<size_t>(block)];
        return std::string_view(reinterpret_cast<const char*>(head.data()), head.size())
            .substr(static_cast<size_t>(within));
    }

    static ssize_t read(void* cookie, char* buffer, size_t size) {
        auto& self = *static_cast<CheckedStream*>(cookie);
        size_t done = 0;
        while (done < size) {
            const std::string_view known = self.knownFrom(self.at_ + done);
            if (known.empty()) {
                break;
            }
            const size_t n = std::min(known.size(), size - done);
            std::memcpy(buffer + done, known.data(), n);
            done += n;
        }
        self.at_ += done;
        if (done == 0 && size > 0 && self.at_ < self.fileSize_) {
            errno = EIO;
            return -1;
        }
        return static_cast<ssize_t>(done);
    }

    static int seek(void* cookie, off64_t* offset, int whence) {
        auto& self = *static_cast<CheckedStream*>(cookie);
        const int64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? static_cast<int64_t>(self.at_)
                                                  : static_cast<int64_t>(self.fileSize_);
        if (*offset < -base) {
            errno = EINVAL;
            return -1;
        }
        self.at_ = static_cast<uint64_t>(base + *offset);
        *offset = static_cast<off64_t>(self.at_);
        return 0;
    }

    static int close(void* cookie) {
        delete static_cast<CheckedStream*>(cookie);
        return 0;
    }

    CheckedBytes bytes_;
    uint64_t headerSize_;
    uint64_t blockSize_;
    uint64_t fileSize_;
    uint64_t at_ = 0;
};

// pxlib's own PX_open_file would read the file again, and asks for write access too; an
// export only reads.
bool openForReading(pxdoc_t* doc, CheckedBytes checked, const ParadoxLayout& layout,
                    uint64_t fileSize, const std::string& path, std::string* error) {
    auto owned = std::make_unique<CheckedStream>(std::move(checked), layout, fileSize);
    CheckedStream& stream = *owned;
    FILE* file = CheckedStream::open(std::move(owned));
    if (file == nullptr) {
        setReason(error, path + ": " + std::strerror(errno));
        return false;
    }
    if (PX_open_fp(doc, file) < 0) {
        std::fclose(file);
        setReason(error, path + ": not a Paradox table, or a damaged one");
        return false;
    }
    stream.forget();
    // From here PX_close closes the stream with the document.
    doc->px_stream->close = px_true;
    return true;
}

// The export opens its table more than once within moments (the form checks it first): the
// check of a file unchanged since is taken again rather than walking the chain anew, a read of
// the file for each block. Only a check of a file that had been left alone for a while before
// counts: any later write gives it a later change time. The scan still checks each block it
// reads, as it must for a file changed after any open.
struct LastCheck {
    FileIdentity identity;
    ParadoxLayout layout;
    CheckedBytes bytes;
};
std::mutex lastCheckMutex;
std::optional<LastCheck> lastCheck;
constexpr int64_t kSettledNanoseconds = 100'000'000;

int64_t nanoseconds(int64_t seconds, int64_t nanoseconds) {
    return seconds * 1'000'000'000 + nanoseconds;
}

std::optional<ParadoxLayout> checkUnlessChecked(const BoundedFile& file, CheckedBytes& checked) {
    const std::optional<FileIdentity>& identity = file.identity();
    if (identity) {
        const std::lock_guard lock(lastCheckMutex);
        if (lastCheck && lastCheck->identity == *identity) {
            checked = lastCheck->bytes;
            return lastCheck->layout;
        }
    }
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    auto layout = checkParadoxFile(file, nullptr, &checked);
    const int64_t settled = nanoseconds(now.tv_sec, now.tv_nsec) - kSettledNanoseconds;
    if (layout && identity &&
        nanoseconds(identity->modifiedSeconds, identity->modifiedNanoseconds) < settled &&
        nanoseconds(identity->changedSeconds, identity->changedNanoseconds) < settled) {
        const std::lock_guard lock(lastCheckMutex);
        lastCheck = LastCheck{*identity, *layout, checked};
    }
    return layout;
}

std::string dateText(long days) {
    int year = 0, month = 0, day = 0;
    PX_SdnToGregorian(days + julianDayOfYearOne, &year, &month, &day);
    return text::date(year, month, day);
}

} // namespace

std::unique_ptr<ParadoxTable> ParadoxTable::open(const std::string& path, std::string* error) {
    BoundedFile file(path);
    if (!file.isOpen()) {
        setReason(error, path + ": " + file.openError());
        return nullptr;
    }
    // Opened now, so that a memo file that cannot be read is named at once rather than met in
    // the middle of a scan.
    BoundedFile blobFile;
    if (const auto blobPath = findSibling(path, ".MB")) {
        blobFile = BoundedFile(blobPath->string());
        if (!blobFile.isOpen()) {
            setReason(error, blobPath->string() + ": " + blobFile.openError());
            return nullptr;
        }
    }
    return open(std::move(file), std::move(blobFile), path, error);
}

std::unique_ptr<ParadoxTable> ParadoxTable::open(BoundedFile file, BoundedFile blobFile,
                                                 const std::string& name, std::string* error) {
    CheckedBytes checked;
    auto layout = checkUnlessChecked(file, checked);
    if (!layout) {
        setReason(error, name + ": not a Paradox table, or a damaged one");
        return nullptr;
    }
    DocHandle doc(PX_new2(quietErrors, nullptr, nullptr, nullptr));
    if (!doc || !openForReading(doc.get(), std::move(checked), *layout, file.size(), name, error)) {
        return nullptr;
    }
    if (!sameFields(doc.get(), *layout)) {
        setReason(error, name + ": not a Paradox table, or a damaged one");
        return nullptr;
    }
    return std::unique_ptr<ParadoxTable>(
        new ParadoxTable(std::move(file), std::move(*layout), doc.release(), std::move(blobFile)));
}

ParadoxTable::ParadoxTable(BoundedFile file, ParadoxLayout layout, px_doc* doc,
                           BoundedFile blobFile)
    : file_(std::move(file)), layout_(std::move(layout)), doc_(doc), decoder_(layout_.codePage),
      blobs_(std::move(blobFile)) {
    fields_.reserve(layout_.fields.size());
    for (size_t i = 0; i < layout_.fields.size(); ++i) {
        const pxfield_t* field = PX_get_field(doc_, static_cast<int>(i));
        fields_.push_back({decoder_.toUtf8(field->px_fname != nullptr ? field->px_fname : ""),
                           typeName(layout_.fields[i].code)});
    }
}

ParadoxTable::~ParadoxTable() {
    DocCloser()(doc_);
}

bool ParadoxTable::loadBlock(int number) {
    // The chain was checked at opening; the count bound keeps a file changed since then from
    // sending the scan round in a circle.
    if (number == 0 || ++blocksVisited_ > layout_.fileBlocks) {
        return false;
    }
    // The block whole, its head with it: one read of the file for many blocks.
    block_ = blocks_.block(number);
    const auto block = dataBlockFrom(layout_, number, block_);
    if (!block) {
        return false;
    }
    nextBlock_ = block->next;
    recordsInBlock_ = block->records;
    recordInBlock_ = -1;
    return true;
}

bool ParadoxTable::rewind() {
    blocksVisited_ = 0;
    recordsInBlock_ = 0;
    recordInBlock_ = -1;
    nextBlock_ = layout_.firstBlock;
    atRecord_ = false;
    return advance();
}

bool ParadoxTable::advance() {
    atRecord_ = false;
    while (recordInBlock_ + 1 >= recordsInBlock_) {
        if (!loadBlock(nextBlock_)) {
            return false;
        }
    }
    ++recordInBlock_;
    atRecord_ = true;
    return true;
}

void ParadoxTable::appendBlobText(const FieldLayout& field, std::string_view bytes,
                                  std::string& out) const {
    const auto data = blobs_.read(bytes);
    if (!data) {
        valueLost();
        return;
    }
    if (field.code == Memo || field.code == FmtMemo) {
        decoder_.appendUtf8(text::trimRight(*data), out);
        return;
    }
    out += text::hex(*data);
}

std::string ParadoxTable::text(int index) const {
    std::string out;
    appendText(index, out);
    return out;
}

void ParadoxTable::appendText(int index, std::string& out) const {
    if (!atRecord_ || index < 0 || index >= static_cast<int>(layout_.fields.size())) {
        return;
    }
    const FieldLayout& field = layout_.fields[static_cast<size_t>(index)];
    // pxlib's readers take a mutable pointer but only read; a copy keeps the block untouched.
    // A field's length is one byte of the header: the copy needs no allocation.
    const size_t at =
        dataBlockHeadSize + static_cast<size_t>(recordInBlock_ * layout_.recordSize + field.offset);
    char copy[256];
    const auto length = static_cast<size_t>(field.length);
    if (length > sizeof copy || at + length > block_.size()) {
        return;
    }
    const std::string_view stored(block_.data() + at, length);
    if (field.code == Alpha) {
        // What PX_get_data_alpha gives without a target encoding, the bytes up to the first
        // NUL (none when the first is one, as for a blank value), read in place: its copy
        // would be an allocation for every value.
        if (stored[0] != '\0') {
            decoder_.appendUtf8(stored.substr(0, stored.find('\0')), out);
        }
        return;
    }
    // A blank value is all zero bytes, for every type; pxlib's own test of that reads past
    // its buffer for 4-byte values on 64-bit machines.
    if (stored.find_first_not_of('\0') == std::string_view::npos) {
        return;
    }
    std::memcpy(copy, stored.data(), length);
    const std::string_view bytes(copy, length);
    char* data = copy;
    long longValue = 0;
    short shortValue = 0;
    double doubleValue = 0;
    char byteValue = 0;
    switch (field.code) {
    case Date:
        if (PX_get_data_long(doc_, data, 4, &longValue) > 0) {
            out += dateText(longValue);
        }
        return;
    case Short:
        if (PX_get_data_short(doc_, data, 2, &shortValue) > 0) {
            out += text::integer(shortValue);
        }
        return;
    case Long:
    case AutoInc:
        if (PX_get_data_long(doc_, data, 4, &longValue) > 0) {
            out += text::integer(longValue);
        }
        return;
    case Currency:
        if (PX_get_data_double(doc_, data, 8, &doubleValue) > 0) {
            text::appendCurrency(out, doubleValue);
        }
        return;
    case Number:
        if (PX_get_data_double(doc_, data, 8, &doubleValue) > 0) {
            out += text::number(doubleValue);
        }
        return;
    case Logical:
        if (PX_get_data_byte(doc_, data, 1, &byteValue) > 0) {
            out += text::logical(byteValue != 0);
        }
        return;
    case Time:
        if (PX_get_data_long(doc_, data, 4, &longValue) > 0) {
            out += text::timeOfDay(longValue);
        }
        return;
    case Timestamp: {
        if (PX_get_data_double(doc_, data, 8, &doubleValue) <= 0 || !(doubleValue >= 0) ||
            doubleValue > 1e17) {
            return;
        }
        const auto ms = static_cast<int64_t>(doubleValue);
        int year = 0, month = 0, day = 0;
        PX_SdnToGregorian(static_cast<long>(ms / msPerDay) + julianDayOfYearOne, &year, &month,
                          &day);
        out += text::timestamp(year, month, day, ms % msPerDay);
        return;
    }
    case Bcd: {
        char* value = nullptr;
        // pxlib leaks its buffer when the stored precision disagrees with the field's.
        if ((static_cast<unsigned char>(data[0]) & 0x3F) != field.decimals ||
            PX_get_data_bcd(doc_, reinterpret_cast<unsigned char*>(data), field.decimals, &value) <=
                0 ||
            value == nullptr) {
            return;
        }
        // pxlib writes the locale's decimal point, always, and keeps the sign of zero.
        out += text::decimal(value);
        doc_->free(doc_, value);
        return;
    }
    case Bytes:
        out += text::hex(bytes);
        return;
    default:
        if (isBlobType(field.code)) {
            appendBlobText(field, bytes, out);
        }
        return;
    }
}

} // namespace host::data::paradox
