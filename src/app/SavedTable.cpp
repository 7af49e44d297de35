// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SavedTable.h"

#include "app/MarkupScanner.h"
#include "host/system/RegularFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <string_view>
#include <unistd.h>
#include <zip.h>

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
    std::string_view space;
    std::string_view table;
    std::string_view row;
    std::string_view cell;
};
constexpr TableMarkup kDocx{"word/document.xml",
                            "http://schemas.openxmlformats.org/wordprocessingml/2006/main", "tbl",
                            "tr", "tc"};
constexpr TableMarkup kOdt{"content.xml", "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
                           "table", "table-row", "table-cell"};

// An .odt by its name (as the word processor saves it); every other name is a .docx.
const TableMarkup& markupOf(const std::string& path) {
    constexpr std::string_view odt = ".odt";
    const bool isOdt =
        path.size() >= odt.size() &&
        std::equal(odt.begin(), odt.end(), path.end() - odt.size(),
                   [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    return isOdt ? kOdt : kDocx;
}

// Counts the rows of the first table and the cells of each, as the XML streams past.
class TableShape final : public MarkupScanner::Listener {
public:
    TableShape(const TableMarkup& markup, std::int64_t rows, int cells)
        : markup_(markup), rows_(rows), cells_(cells) {}

    bool done() const override { return finished_ || !problem_.empty(); }
    bool sawTable() const { return depth_ > 0 || finished_; }
    std::int64_t rowsSeen() const { return row_; }
    const std::string& problem() const { return problem_; }

    void start(std::string_view name) override {
        if (name == markup_.table) {
            ++depth_;
        } else if (depth_ == 1 && name == markup_.row) {
            ++row_;
            cell_ = 0;
            if (row_ > rows_) {
                problem_ = "it has more than " + std::to_string(rows_) + " rows: row " +
                           std::to_string(row_) + " was never sent";
            }
        } else if (depth_ == 1 && name == markup_.cell) {
            ++cell_;
        }
    }
    void end(std::string_view name) override {
        if (name == markup_.table && --depth_ == 0) {
            finished_ = true;
        } else if (depth_ == 1 && name == markup_.row && cell_ != cells_) {
            problem_ = "row " + std::to_string(row_) + " has " + std::to_string(cell_) +
                       " cells, not " + std::to_string(cells_);
        }
    }

private:
    const TableMarkup& markup_;
    std::int64_t rows_;
    int cells_;
    int depth_ = 0; // of tables inside tables: only the outermost one's rows count
    std::int64_t row_ = 0;
    int cell_ = 0;
    bool finished_ = false;
    std::string problem_;
};

} // namespace

ReadBackLimits readBackLimits(std::int64_t rows, int cells, std::uint64_t textBytes) {
    constexpr std::uint64_t base = 16 << 20;
    // Writers spend some tens of bytes of markup on a cell and escape a text character in at
    // most a few bytes; these bounds leave room of a hundred times that.
    constexpr std::uint64_t bytesPerCell = 2048;
    constexpr std::uint64_t bytesPerTextByte = 8;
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
    std::unique_ptr<zip_file_t, EntryCloser> part(zip_fopen(archive.get(), markup.part, 0));
    if (!part) {
        return unreadable + zip_strerror(archive.get());
    }
    TableShape shape(markup, rows, cells);
    MarkupScanner scanner(markup.space, shape);
    std::array<char, 1 << 16> buffer{};
    std::uint64_t unpacked = 0;
    while (!shape.done()) {
        const zip_int64_t got = zip_fread(part.get(), buffer.data(), buffer.size());
        if (got < 0) {
            return unreadable + zip_file_strerror(part.get());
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
        const bool read =
            got > 0 ? scanner.feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)))
                    : scanner.finish();
        if (!read) {
            return unreadable + scanner.error();
        }
        if (got == 0) {
            break;
        }
    }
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
