// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/DocxWriter.h"

#include "winword/DeflatedPart.h"
#include "winword/PackageParts.h"
#include "winword/Page.h"
#include "winword/XmlText.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace winword {
namespace {

constexpr std::string_view kDocumentStart =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)";

std::string sectionProperties(const Page& page) {
    const std::string margin = std::to_string(page.margin);
    const std::string distance = std::to_string(page.margin / 2);
    return "<w:sectPr><w:pgSz w:w=\"" + std::to_string(page.width) + "\" w:h=\"" +
           std::to_string(page.height) + (page.landscape ? "\" w:orient=\"landscape\"/>" : "\"/>") +
           "<w:pgMar w:top=\"" + margin + "\" w:right=\"" + margin + "\" w:bottom=\"" + margin +
           "\" w:left=\"" + margin + "\" w:header=\"" + distance + "\" w:footer=\"" + distance +
           "\" w:gutter=\"0\"/></w:sectPr>";
}

// The table's borders are its style's, and given directly as well for readers that do not
// apply table styles. The first row takes the style's bold heading; a fixed layout keeps the
// column widths as they are given.
std::string tableProperties(int tableWidth) {
    std::string out = "<w:tblPr><w:tblStyle w:val=\"" + std::string(kTableStyleId) +
                      "\"/><w:tblW w:w=\"" + std::to_string(tableWidth) +
                      "\" w:type=\"dxa\"/><w:tblBorders>";
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
        out +=
            std::string("<w:") + side + R"( w:val="single" w:sz="4" w:space="0" w:color="auto"/>)";
    }
    out +=
        R"(</w:tblBorders><w:tblLayout w:type="fixed"/>)"
        R"(<w:tblLook w:val="04A0" w:firstRow="1" w:lastRow="0" w:firstColumn="1" w:lastColumn="0" w:noHBand="0" w:noVBand="1"/></w:tblPr>)";
    return out;
}

// Collects XML and hands it to the deflater in large chunks.
class XmlFile {
public:
    explicit XmlFile(DeflatedPart& part) : part_(part) { buffer_.reserve(kChunk + kChunk / 4); }

    std::string& buffer() { return buffer_; }
    void maybeFlush() {
        if (buffer_.size() >= kChunk) {
            flush();
        }
    }
    bool flush() {
        // The part takes the buffer over; the next one is a piece it has done with.
        const bool ok = part_.writeBuffer(std::move(buffer_));
        buffer_ = part_.spare();
        buffer_.reserve(kChunk + kChunk / 4);
        return ok;
    }

private:
    static constexpr std::size_t kChunk = 1 << 20;
    DeflatedPart& part_;
    std::string buffer_;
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

void writeTable(XmlFile& xml, std::string_view text, int columns, const std::vector<int>& widths) {
    std::string& out = xml.buffer();
    int tableWidth = 0;
    for (const int width : widths) {
        tableWidth += width;
    }
    out.append("<w:tbl>");
    out.append(tableProperties(tableWidth));
    out.append("<w:tblGrid>");
    // Each column's cell start, with its width, made once for all its cells; and the same with
    // the start of its text, for a cell of plain text (nearly all), which is written whole.
    std::vector<std::string> cellStarts;
    std::vector<std::string> plainCellStarts;
    constexpr std::string_view kPlainCellEnd = "</w:t></w:r></w:p></w:tc>";
    for (const int width : widths) {
        const std::string twips = std::to_string(width);
        out.append("<w:gridCol w:w=\"" + twips + "\"/>");
        cellStarts.push_back("<w:tc><w:tcPr><w:tcW w:w=\"" + twips +
                             "\" w:type=\"dxa\"/></w:tcPr>");
        plainCellStarts.push_back(cellStarts.back() + "<w:p><w:r><w:t>");
    }
    out.append("</w:tblGrid>");
    bool heading = true;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\r', start);
        const std::string_view row = text.substr(start, end - start);
        out.append(heading ? "<w:tr><w:trPr><w:tblHeader/></w:trPr>" : "<w:tr>");
        heading = false;
        std::size_t cellStart = 0;
        for (int i = 0; i < columns; ++i) {
            // The last cell keeps the rest of the row, tabs and all.
            std::string_view cell;
            if (cellStart <= row.size()) {
                // One scan finds a plain cell's end and tells that it is plain.
                const std::string_view rest = row.substr(cellStart);
                const std::size_t plain = plainTextLength(rest);
                if ((plain == rest.size() || (i + 1 < columns && rest[plain] == '\t')) &&
                    isPlainRun(rest.substr(0, plain))) {
                    out.append(plainCellStarts[static_cast<std::size_t>(i)])
                        .append(rest.substr(0, plain))
                        .append(kPlainCellEnd);
                    cellStart += plain + 1;
                    continue;
                }
                const std::size_t tab = i + 1 < columns ? row.find('\t', cellStart) : row.npos;
                const std::size_t cellEnd = tab == row.npos ? row.size() : tab;
                cell = row.substr(cellStart, cellEnd - cellStart);
                cellStart = tab == row.npos ? row.size() + 1 : tab + 1;
            }
            out.append(cellStarts[static_cast<std::size_t>(i)]);
            if (cell.empty()) {
                out.append("<w:p/></w:tc>");
            } else {
                out.append("<w:p>");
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

bool writeDocumentXml(const DocumentContent& content, DeflatedPart& part) {
    XmlFile xml(part);
    xml.buffer().append(kDocumentStart);
    std::vector<std::vector<ColumnNeed>> needs;
    for (const TableRange& table : content.tables) {
        needs.push_back(table.needs);
    }
    const Page page = pageFor(content.info.paper, needs);
    const std::string_view text = content.text;
    std::size_t position = 0;
    for (const TableRange& table : content.tables) {
        writeParagraphs(xml, text.substr(position, table.begin - position));
        writeTable(xml, text.substr(table.begin, table.end - table.begin), table.columns,
                   columnWidths(table.needs, page.textWidth()));
        position = table.end;
    }
    // The body always ends with a paragraph, after a table too, as Word's documents do.
    const std::string_view rest = text.substr(position);
    const std::size_t lastMark = rest.rfind('\r');
    writeParagraphs(xml, lastMark == std::string_view::npos ? std::string_view()
                                                            : rest.substr(0, lastMark));
    writeParagraph(xml, lastMark == std::string_view::npos ? rest : rest.substr(lastMark + 1));
    xml.buffer().append(sectionProperties(page));
    xml.buffer().append("</w:body></w:document>");
    return xml.flush() && part.finish();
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
    // Once open, the file needs no name: nothing is left behind whatever happens.
    ::unlink(xmlPath.c_str());
    std::unique_ptr<std::FILE, FileCloser> file(::fdopen(xmlFd, "w+b"));
    if (!file) {
        ::close(xmlFd);
        *error = "cannot write " + xmlPath + ": " + std::strerror(errno);
        return false;
    }
    DeflatedPart documentPart(file.get());
    if (!writeDocumentXml(content, documentPart)) {
        *error = "cannot write " + xmlPath + ": " + std::strerror(errno);
        return false;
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
    // The archive reads the parts' buffers when it is closed.
    const std::vector<PackagePart> parts =
        packageParts(content.info, std::chrono::system_clock::now());
    bool ok = true;
    for (const PackagePart& part : parts) {
        ok = ok && addBuffer(archive, part.name, part.content);
    }
    zip_source_t* document = ok ? documentPart.takeAsSource(archive, file.release()) : nullptr;
    if (document == nullptr ||
        zip_file_add(archive, "word/document.xml", document, ZIP_FL_ENC_UTF_8) < 0) {
        if (document != nullptr) {
            zip_source_free(document);
        }
        *error = std::string("cannot build ") + path + ": " + zip_strerror(archive);
        zip_discard(archive);
        return false;
    }
    // The archive is written here, copying the deflated document part from its file.
    if (zip_close(archive) != 0) {
        *error = std::string("cannot write ") + path + ": " + zip_strerror(archive);
        zip_discard(archive);
        return false;
    }
    return true;
}

} // namespace winword
