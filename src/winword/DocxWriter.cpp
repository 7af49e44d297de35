// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/DocxWriter.h"

#include "winword/XmlText.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <unistd.h>
#include <zip.h>

namespace winword {
namespace {

constexpr std::string_view kContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
    R"(</Types>)";

constexpr std::string_view kPackageRelationships =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
    R"(</Relationships>)";

constexpr std::string_view kDocumentStart =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)";

// US Letter with one-inch margins: 9360 twips of text width for the table grid.
constexpr std::string_view kDocumentEnd =
    R"(<w:sectPr><w:pgSz w:w="12240" w:h="15840"/>)"
    R"(<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="720" w:footer="720" w:gutter="0"/>)"
    R"(</w:sectPr></w:body></w:document>)";
constexpr int kTextWidthTwips = 9360;

constexpr std::string_view kTableProperties =
    R"(<w:tblPr><w:tblW w:w="0" w:type="auto"/><w:tblBorders>)"
    R"(<w:top w:val="single" w:sz="4" w:space="0" w:color="auto"/>)"
    R"(<w:left w:val="single" w:sz="4" w:space="0" w:color="auto"/>)"
    R"(<w:bottom w:val="single" w:sz="4" w:space="0" w:color="auto"/>)"
    R"(<w:right w:val="single" w:sz="4" w:space="0" w:color="auto"/>)"
    R"(<w:insideH w:val="single" w:sz="4" w:space="0" w:color="auto"/>)"
    R"(<w:insideV w:val="single" w:sz="4" w:space="0" w:color="auto"/>)"
    R"(</w:tblBorders><w:tblLayout w:type="autofit"/><w:tblLook w:val="04A0"/></w:tblPr>)";

// Collects XML and hands it to the file in large chunks.
class XmlFile {
public:
    explicit XmlFile(std::FILE* file) : file_(file) { buffer_.reserve(kChunk + kChunk / 4); }

    std::string& buffer() { return buffer_; }
    void maybeFlush() {
        if (buffer_.size() >= kChunk) {
            flush();
        }
    }
    bool flush() {
        if (!buffer_.empty() &&
            std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
            ok_ = false;
        }
        buffer_.clear();
        return ok_;
    }
    bool ok() const { return ok_; }

private:
    static constexpr std::size_t kChunk = 1 << 20;
    std::FILE* file_;
    std::string buffer_;
    bool ok_ = true;
};

void writeParagraph(XmlFile& xml, std::string_view text) {
    std::string& out = xml.buffer();
    if (text.empty()) {
        out.append("<w:p/>");
    } else {
        out.append("<w:p>");
        appendRunContent(out, text);
        out.append("</w:p>");
    }
    xml.maybeFlush();
}

// Paragraphs outside tables; a piece without its carriage return still makes a paragraph.
void writeParagraphs(XmlFile& xml, std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\r', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        writeParagraph(xml, text.substr(start, end - start));
        start = end + 1;
    }
}

void writeTable(XmlFile& xml, std::string_view text, int columns) {
    std::string& out = xml.buffer();
    out.append("<w:tbl>");
    out.append(kTableProperties);
    out.append("<w:tblGrid>");
    const std::string column =
        "<w:gridCol w:w=\"" + std::to_string(kTextWidthTwips / columns) + "\"/>";
    for (int i = 0; i < columns; ++i) {
        out.append(column);
    }
    out.append("</w:tblGrid>");
    bool heading = true;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\r', start);
        const auto cells = splitRow(text.substr(start, end - start), columns);
        out.append(heading ? "<w:tr><w:trPr><w:tblHeader/></w:trPr>" : "<w:tr>");
        heading = false;
        for (int i = 0; i < columns; ++i) {
            const std::string_view cell = i < static_cast<int>(cells.size())
                                              ? cells[static_cast<std::size_t>(i)]
                                              : std::string_view();
            if (cell.empty()) {
                out.append("<w:tc><w:p/></w:tc>");
            } else {
                out.append("<w:tc><w:p>");
                appendRunContent(out, cell);
                out.append("</w:p></w:tc>");
            }
        }
        out.append("</w:tr>");
        xml.maybeFlush();
        start = end + 1;
    }
    out.append("</w:tbl>");
}

bool writeDocumentXml(const DocumentContent& content, std::FILE* file) {
    XmlFile xml(file);
    xml.buffer().append(kDocumentStart);
    const std::string_view text = content.text;
    std::size_t position = 0;
    for (const TableRange& table : content.tables) {
        writeParagraphs(xml, text.substr(position, table.begin - position));
        writeTable(xml, text.substr(table.begin, table.end - table.begin), table.columns);
        position = table.end;
    }
    // The body always ends with a paragraph, after a table too, as Word's documents do.
    const std::string_view rest = text.substr(position);
    const std::size_t lastMark = rest.rfind('\r');
    writeParagraphs(xml, lastMark == std::string_view::npos ? std::string_view()
                                                            : rest.substr(0, lastMark));
    writeParagraph(xml, lastMark == std::string_view::npos ? rest : rest.substr(lastMark + 1));
    xml.buffer().append(kDocumentEnd);
    return xml.flush() && std::fflush(file) == 0;
}

bool addBuffer(zip_t* archive, const char* name, std::string_view data) {
    zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
    if (source == nullptr) {
        return false;
    }
    if (zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(source);
        return false;
    }
    return true;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

bool writeDocx(const DocumentContent& content, const std::string& path, std::string* error) {
    std::string xmlPath = path + ".xml.XXXXXX";
    const int xmlFd = ::mkstemp(xmlPath.data());
    if (xmlFd < 0) {
        *error = "cannot create a temporary file beside " + path + ": " + std::strerror(errno);
        return false;
    }
    struct Remove {
        std::string path;
        ~Remove() { ::unlink(path.c_str()); }
    } removeXml{xmlPath};
    {
        std::unique_ptr<std::FILE, FileCloser> file(::fdopen(xmlFd, "wb"));
        if (!file || !writeDocumentXml(content, file.get())) {
            if (!file) {
                ::close(xmlFd);
            }
            *error = "cannot write " + xmlPath + ": " + std::strerror(errno);
            return false;
        }
    }
    int zipError = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &zipError);
    if (archive == nullptr) {
        zip_error_t details;
        zip_error_init_with_code(&details, zipError);
        *error = "cannot create " + path + ": " + zip_error_strerror(&details);
        zip_error_fini(&details);
        return false;
    }
    zip_source_t* document = zip_source_file(archive, xmlPath.c_str(), 0, -1);
    bool ok = document != nullptr && addBuffer(archive, "[Content_Types].xml", kContentTypes) &&
              addBuffer(archive, "_rels/.rels", kPackageRelationships);
    const zip_int64_t documentIndex =
        ok ? zip_file_add(archive, "word/document.xml", document, ZIP_FL_ENC_UTF_8) : -1;
    if (documentIndex < 0) {
        ok = false;
    } else {
        document = nullptr; // The archive owns it now.
        // The fastest level takes about half the default's time on a large table, for a
        // file about a third larger: the save is what the user waits for.
        ok = zip_set_file_compression(archive, static_cast<zip_uint64_t>(documentIndex),
                                      ZIP_CM_DEFLATE, 1) == 0;
    }
    if (!ok) {
        if (document != nullptr) {
            zip_source_free(document);
        }
        *error = std::string("cannot build ") + path + ": " + zip_strerror(archive);
        zip_discard(archive);
        return false;
    }
    // The archive is written here, reading the document part from its temporary file.
    if (zip_close(archive) != 0) {
        *error = std::string("cannot write ") + path + ": " + zip_strerror(archive);
        zip_discard(archive);
        return false;
    }
    return true;
}

} // namespace winword
