#include "app/SavedTable.h"

#include <expat.h>
#include <memory>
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
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

// Counts the rows of the first table and the cells of each, as the XML streams past.
class TableShape {
public:
    TableShape(std::int64_t rows, int cells) : rows_(rows), cells_(cells) {}

    bool done() const { return finished_ || !problem_.empty(); }
    bool sawTable() const { return depth_ > 0 || finished_; }
    std::int64_t rowsSeen() const { return row_; }
    const std::string& problem() const { return problem_; }

    void start(std::string_view name) {
        if (name == "w:tbl") {
            ++depth_;
        } else if (depth_ == 1 && name == "w:tr") {
            ++row_;
            cell_ = 0;
            if (row_ > rows_) {
                problem_ = "it has more than " + std::to_string(rows_) + " rows: row " +
                           std::to_string(row_) + " was never sent";
            }
        } else if (depth_ == 1 && name == "w:tc") {
            ++cell_;
        }
    }
    void end(std::string_view name) {
        if (name == "w:tbl" && --depth_ == 0) {
            finished_ = true;
        } else if (depth_ == 1 && name == "w:tr" && cell_ != cells_) {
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

// Feeds the document part to expat (names as written, prefixes and all) and stops it as soon
// as the shape has its answer.
class ShapeReader {
public:
    explicit ShapeReader(TableShape& shape) : shape_(shape), parser_(XML_ParserCreate(nullptr)) {
        XML_SetUserData(parser_.get(), this);
        XML_SetElementHandler(parser_.get(), &ShapeReader::onStart, &ShapeReader::onEnd);
    }
    bool valid() const { return parser_ != nullptr; }
    // Reads the next piece of the part straight into the parser's own buffer and parses it:
    // the count of bytes read, 0 at the end, -1 when reading failed. False in `parsed` when
    // the markup is broken; `error()` says where and how.
    zip_int64_t readFrom(zip_file_t* part, bool& parsed) {
        constexpr int kPiece = 1 << 16;
        void* buffer = XML_GetBuffer(parser_.get(), kPiece);
        if (buffer == nullptr) {
            parsed = false;
            return 0;
        }
        const zip_int64_t got = zip_fread(part, buffer, kPiece);
        if (got < 0) {
            return got;
        }
        const XML_Status status =
            XML_ParseBuffer(parser_.get(), static_cast<int>(got), got == 0 ? 1 : 0);
        parsed = status != XML_STATUS_ERROR || XML_GetErrorCode(parser_.get()) == XML_ERROR_ABORTED;
        return got;
    }
    std::string error() const {
        return std::string(XML_ErrorString(XML_GetErrorCode(parser_.get()))) + " at line " +
               std::to_string(XML_GetCurrentLineNumber(parser_.get()));
    }

private:
    static void onStart(void* self, const XML_Char* name, const XML_Char** /*attributes*/) {
        static_cast<ShapeReader*>(self)->seen(name, true);
    }
    static void onEnd(void* self, const XML_Char* name) {
        static_cast<ShapeReader*>(self)->seen(name, false);
    }
    void seen(const XML_Char* name, bool start) {
        // Every element the shape counts is named "w:t...": most others pass at the first bytes.
        if (name[0] != 'w' || name[1] != ':' || name[2] != 't') {
            return;
        }
        start ? shape_.start(name) : shape_.end(name);
        if (shape_.done()) {
            XML_StopParser(parser_.get(), XML_FALSE);
        }
    }

    TableShape& shape_;
    std::unique_ptr<XML_ParserStruct, ParserFreer> parser_;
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
    while (!shape.done()) {
        bool parsed = true;
        const zip_int64_t got = reader.readFrom(part.get(), parsed);
        if (got < 0) {
            return unreadable + zip_file_strerror(part.get());
        }
        if (!parsed) {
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
