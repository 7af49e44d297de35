// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SavedTable.h"

#include "app/TableScan.h"
#include "host/system/RegularFile.h"
#include "host/system/TestBound.h"
#include "host/system/Text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <optional>
#include <string_view>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

namespace app {

namespace {

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

// Where a format keeps its text and what it calls a table's parts.
struct TableMarkup {
    const char* part;
    TableNames names;
};
constexpr TableMarkup kDocx{
    "word/document.xml",
    {"http://schemas.openxmlformats.org/wordprocessingml/2006/main", "tbl", "tr", "tc"}};
constexpr TableMarkup kOdt{
    "content.xml",
    {"urn:oasis:names:tc:opendocument:xmlns:table:1.0", "table", "table-row", "table-cell"}};

// An .odt by its name (as the word processor saves it); every other name is a .docx.
const TableMarkup& markupOf(const std::string& path) {
    constexpr std::string_view odt = ".odt";
    const bool isOdt =
        path.size() >= odt.size() &&
        std::equal(odt.begin(), odt.end(), path.end() - odt.size(),
                   [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    return isOdt ? kOdt : kDocx;
}

constexpr int kRawDeflateWindowBits = -15;

// Reads a part of the archive unpacked. A deflated part is read as it is stored and inflated
// here, straight to where it is scanned: libzip's own reading would also copy and checksum
// every byte, and the read-back stops at the table's end, before any checksum is compared.
class PartReader {
public:
    PartReader(zip_t* archive, const char* name) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        const bool deflated =
            zip_stat(archive, name, 0, &stat) == 0 && (stat.valid & ZIP_STAT_COMP_METHOD) != 0 &&
            (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.comp_method == ZIP_CM_DEFLATE &&
            stat.encryption_method == ZIP_EM_NONE;
        inflating_ = deflated && inflateInit2(&stream_, kRawDeflateWindowBits) == Z_OK;
        entry_.reset(zip_fopen(archive, name, inflating_ ? ZIP_FL_COMPRESSED : 0));
        if (!entry_) {
            error_ = zip_strerror(archive);
        }
    }
    ~PartReader() {
        if (inflating_) {
            inflateEnd(&stream_);
        }
    }
    PartReader(const PartReader&) = delete;
    PartReader& operator=(const PartReader&) = delete;

    bool opened() const { return entry_ != nullptr; }
    const std::string& error() const { return error_; }

    // Up to `size` bytes into `out`: how many (0 at the end), or -1 with error().
    zip_int64_t read(char* out, std::size_t size) {
        if (!inflating_) {
            const zip_int64_t got = zip_fread(entry_.get(), out, size);
            if (got < 0) {
                error_ = zip_file_strerror(entry_.get());
            }
            return got;
        }
        stream_.next_out = reinterpret_cast<Bytef*>(out);
        stream_.avail_out = static_cast<uInt>(size);
        while (stream_.avail_out > 0 && !ended_) {
            if (stream_.avail_in == 0) {
                const zip_int64_t got = zip_fread(entry_.get(), in_.data(), in_.size());
                if (got <= 0) {
                    error_ = got < 0 ? zip_file_strerror(entry_.get())
                                     : "its document part is cut short";
                    return -1;
                }
                stream_.next_in = in_.data();
                stream_.avail_in = static_cast<uInt>(got);
            }
            const int result = inflate(&stream_, Z_NO_FLUSH);
            if (result == Z_STREAM_END) {
                ended_ = true;
            } else if (result != Z_OK) {
                error_ = std::string("its document part is damaged (") +
                         (stream_.msg != nullptr ? stream_.msg : "deflate") + ")";
                return -1;
            }
        }
        return static_cast<zip_int64_t>(size - stream_.avail_out);
    }

private:
    std::unique_ptr<zip_file_t, EntryCloser> entry_;
    bool inflating_ = false;
    bool ended_ = false;
    z_stream stream_{};
    std::array<unsigned char, 1 << 16> in_{};
    std::string error_;
};

std::optional<std::int64_t> givenReadBackBase;

} // namespace

bool takeReadBackBaseFromEnvironment(std::string* problem) {
    return host::system::testBoundFromEnvironment(kReadBackBaseVariable, "bytes", givenReadBackBase,
                                                  problem);
}

ReadBackLimits readBackLimits(std::int64_t rows, int cells, std::uint64_t textBytes) {
    const std::uint64_t base =
        givenReadBackBase ? static_cast<std::uint64_t>(*givenReadBackBase) : 16 << 20;
    // Writers spend some tens of bytes of markup on a cell, and a cell's line breaks between
    // one-character lines cost about 20 bytes of markup for each byte of text (winword's
    // <w:t xml:space="preserve"> </w:t><w:br/> for " \v"); these bounds leave ample room.
    constexpr std::uint64_t bytesPerCell = 2048;
    constexpr std::uint64_t bytesPerTextByte = 64;
    const auto allCells = static_cast<std::uint64_t>(std::max<std::int64_t>(rows, 0)) *
                          static_cast<std::uint64_t>(std::max(cells, 0));
    ReadBackLimits limits;
    limits.partBytes = base + bytesPerCell * allCells + bytesPerTextByte * textBytes;
    // The reader takes well over 50 MB a second; the limit allows 8 MiB a second of the bound.
    limits.time =
        std::chrono::seconds(10) + std::chrono::milliseconds(limits.partBytes / ((8 << 20) / 1000));
    return limits;
}

std::string checkSavedTable(const std::string& path, std::int64_t rows, int cells) {
    return checkSavedTable(path, rows, cells, readBackLimits(rows, cells, 0));
}

std::string checkSavedTable(const std::string& path, std::int64_t rows, int cells,
                            const ReadBackLimits& limits) {
    const auto started = std::chrono::steady_clock::now();
    const std::string unreadable = "the saved document " + path + " cannot be read back: ";
    std::string notRegular;
    const int fd = host::system::openRegularFile(path, notRegular);
    if (fd < 0) {
        return unreadable + notRegular;
    }
    int error = 0;
    std::unique_ptr<zip_t, ArchiveCloser> archive(zip_fdopen(fd, ZIP_RDONLY, &error));
    if (!archive) {
        ::close(fd);
        zip_error_t details;
        zip_error_init_with_code(&details, error);
        std::string text = unreadable + zip_error_strerror(&details);
        zip_error_fini(&details);
        return text;
    }
    const TableMarkup& markup = markupOf(path);
    PartReader part(archive.get(), markup.part);
    if (!part.opened()) {
        return unreadable + part.error();
    }
    TableScan scan(markup.names, rows, cells);
    constexpr std::size_t kRead = 1 << 18;
    std::uint64_t unpacked = 0;
    while (!scan.done()) {
        const zip_int64_t got = part.read(scan.room(kRead), kRead);
        if (got < 0) {
            return unreadable + part.error();
        }
        unpacked += static_cast<std::uint64_t>(got);
        if (unpacked > limits.partBytes) {
            return unreadable + "its document part unpacks to more than " +
                   std::to_string(limits.partBytes) + " bytes, far more than the table sent";
        }
        if (std::chrono::steady_clock::now() - started > limits.time) {
            return unreadable + "reading it took longer than " +
                   std::to_string(limits.time.count() / 1000) + " s";
        }
        const bool read = got > 0 ? scan.added(static_cast<std::size_t>(got)) : scan.finish();
        if (!read) {
            // It quotes the document's own markup.
            return unreadable + host::system::shownText(scan.error());
        }
        if (got == 0) {
            break;
        }
    }
    const TableShape& shape = scan.shape();
    const std::string where = "the table saved in " + path + " is not the table sent: ";
    if (!shape.problem().empty()) {
        return where + shape.problem();
    }
    if (!shape.sawTable()) {
        return "the document saved in " + path + " holds no table";
    }
    if (!shape.done() || shape.rowsSeen() < rows) {
        return where + "it ends after row " + std::to_string(shape.rowsSeen()) + " of " +
               std::to_string(rows) + ", so row " + std::to_string(shape.rowsSeen() + 1) +
               " is missing";
    }
    return {};
}

} // namespace app
