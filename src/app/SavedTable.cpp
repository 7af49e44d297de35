// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SavedTable.h"

#include <array>
#include <libxml/parser.h>
#include <memory>
#include <string_view>
#include <zip.h>

namespace app {

namespace {

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

struct ParserFreer {
    void operator()(xmlParserCtxt* parser) const { xmlFreeParserCtxt(parser); }
};

constexpr std::string_view kWordprocessingMl =
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// Counts the rows of the first table and the cells of each, as the XML streams past.
class TableShape {
public:
    TableShape(std::int64_t rows, int cells) : rows_(rows), cells_(cells) {}

    bool done() const { return finished_ || !problem_.empty(); }
    bool sawTable() const { return depth_ > 0 || finished_; }
    std::int64_t rowsSeen() const { return row_; }
    const std::string& problem() const { return problem_; }

    void start(std::string_view name) {
        if (name == "tbl") {
            ++depth_;
        } else if (depth_ == 1 && name == "tr") {
            ++row_;
            cell_ = 0;
            if (row_ > rows_) {
                problem_ = "it has more than " + std::to_string(rows_) + " rows: row " +
                           std::to_string(row_) + " was never sent";
            }
        } else if (depth_ == 1 && name == "tc") {
            ++cell_;
        }
    }
    void end(std::string_view name) {
        if (name == "tbl" && --depth_ == 0) {
            finished_ = true;
        } else if (depth_ == 1 && name == "tr" && cell_ != cells_) {
            problem_ = "row " + std::to_string(row_) + " has " + std::to_string(cell_) +
                       " cells, not " + std::to_string(cells_);
        }
    }

private:
    std::int64_t rows_;
    int cells_;
    int depth_ = 0; // of tables inside tables: only the outermost one's rows count
    std::int64_t row_ = 0;
    int cell_ = 0;
    bool finished_ = false;
    std::string problem_;
};

// Feeds the document part to libxml2's push parser, element by element, and stops it as soon
// as the shape has its answer.
class ShapeReader {
public:
    explicit ShapeReader(TableShape& shape) : shape_(shape) {
        xmlSAXHandler handler{};
        handler.initialized = XML_SAX2_MAGIC;
        handler.startElementNs = &ShapeReader::onStart;
        handler.endElementNs = &ShapeReader::onEnd;
        parser_.reset(xmlCreatePushParserCtxt(&handler, this, nullptr, 0, nullptr));
        if (parser_) {
            // A cell may hold more text than the parser's default bound on one text node;
            // nothing is fetched from a network and nothing is printed.
            xmlCtxtUseOptions(parser_.get(), XML_PARSE_HUGE | XML_PARSE_NONET | XML_PARSE_NOERROR |
                                                 XML_PARSE_NOWARNING);
        }
    }
    bool valid() const { return parser_ != nullptr; }
    // False when the markup is broken; `error()` says where and how.
    bool feed(const char* data, int size, bool last) {
        const int result = xmlParseChunk(parser_.get(), data, size, last ? 1 : 0);
        return result == XML_ERR_OK || stopped_;
    }
    std::string error() const {
        const xmlError* error = xmlCtxtGetLastError(parser_.get());
        if (error == nullptr || error->message == nullptr) {
            return "the markup is broken";
        }
        std::string text = error->message;
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
            text.pop_back();
        }
        return text + " at line " + std::to_string(error->line);
    }

private:
    static void onStart(void* self, const xmlChar* name, const xmlChar* /*prefix*/,
                        const xmlChar* uri, int /*namespaces*/, const xmlChar** /*declared*/,
                        int /*attributes*/, int /*defaulted*/, const xmlChar** /*values*/) {
        static_cast<ShapeReader*>(self)->seen(name, uri, true);
    }
    static void onEnd(void* self, const xmlChar* name, const xmlChar* /*prefix*/,
                      const xmlChar* uri) {
        static_cast<ShapeReader*>(self)->seen(name, uri, false);
    }
    void seen(const xmlChar* localName, const xmlChar* uri, bool start) {
        // Every element the shape counts is named "t...": most others pass at the first byte.
        if (localName[0] != 't' || uri == nullptr ||
            reinterpret_cast<const char*>(uri) != kWordprocessingMl) {
            return;
        }
        const std::string_view name = reinterpret_cast<const char*>(localName);
        start ? shape_.start(name) : shape_.end(name);
        if (shape_.done() && !stopped_) {
            stopped_ = true;
            xmlStopParser(parser_.get());
        }
    }

    TableShape& shape_;
    std::unique_ptr<xmlParserCtxt, ParserFreer> parser_;
    bool stopped_ = false;
};

} // namespace

std::string checkSavedTable(const std::string& path, std::int64_t rows, int cells) {
    const std::string unreadable = "the saved document " + path + " cannot be read back: ";
    int error = 0;
    std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open(path.c_str(), ZIP_RDONLY, &error));
    if (!archive) {
        zip_error_t details;
        zip_error_init_with_code(&details, error);
        std::string text = unreadable + zip_error_strerror(&details);
        zip_error_fini(&details);
        return text;
    }
    std::unique_ptr<zip_file_t, EntryCloser> part(zip_fopen(archive.get(), "word/document.xml", 0));
    if (!part) {
        return unreadable + zip_strerror(archive.get());
    }
    TableShape shape(rows, cells);
    ShapeReader reader(shape);
    if (!reader.valid()) {
        return unreadable + "no memory for its XML parser";
    }
    std::array<char, 1 << 16> buffer{};
    while (!shape.done()) {
        const zip_int64_t got = zip_fread(part.get(), buffer.data(), buffer.size());
        if (got < 0) {
            return unreadable + zip_file_strerror(part.get());
        }
        if (!reader.feed(buffer.data(), static_cast<int>(got), got == 0)) {
            return unreadable + reader.error();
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
