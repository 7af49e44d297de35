// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed corpus of every fuzz target into DIR/<target>/, made from real tables
// (written by pxlib and shapelib), real frames and the commands that the export sends.
//
//   dd_fuzz_seeds DIR
#include "TableInput.h"
#include "export/WordCommands.h"
#include "host/data/samples/TableWriter.h"
#include "host/dde/Frame.h"
#include "winword/DocxWriter.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <zip.h>

namespace fs = std::filesystem;
using namespace host::data::samples;

namespace {

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void spill(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class Corpus {
public:
    Corpus(const fs::path& top, const std::string& target) : dir_(top / target) {
        fs::create_directories(dir_);
    }
    void add(const std::string& bytes) {
        spill(dir_ / ("seed-" + std::to_string(++count_)), bytes);
    }

private:
    fs::path dir_;
    int count_ = 0;
};

std::string text(int i, int length) {
    static const char* const words[] = {"Zoë",    "O'Brien", "\"quoted\"",
                                        "Müller", "a\tb",    "line\r\nbreak"};
    std::string out;
    while (static_cast<int>(out.size()) < length) {
        out += words[(i + static_cast<int>(out.size())) % 6];
        out += ' ';
    }
    return out.substr(0, static_cast<size_t>(length));
}

// A table of every Paradox type, memos short (in the record), shared and in blocks of their own.
void paradoxSeeds(const fs::path& work, Corpus& corpus) {
    struct Shape {
        int records;
        int memoLength;
    };
    const Shape shapes[] = {{0, 0}, {1, 5}, {3, 200}, {12, 5000}, {40, 60}};
    int n = 0;
    for (const Shape& shape : shapes) {
        const fs::path db = work / ("P" + std::to_string(++n) + ".DB");
        ParadoxWriter table(db.string(), {{"Alpha", "ALPHA", 20},
                                          {"Number", "NUMBER"},
                                          {"Date", "DATE"},
                                          {"Short", "SHORT"},
                                          {"Long", "LONG"},
                                          {"Money", "CURRENCY"},
                                          {"Ok", "LOGICAL"},
                                          {"Memo", "MEMO", 12},
                                          {"Fmt", "FMTMEMO", 10},
                                          {"Blob", "BINARYBLOB", 10},
                                          {"Ole", "OLEOBJ", 10},
                                          {"Pic", "GRAPHIC", 10},
                                          {"Time", "TIME"},
                                          {"Stamp", "TIMESTAMP"},
                                          {"Auto", "AUTOINC"},
                                          {"Bcd", "BCD", 0, 2},
                                          {"Bytes", "BYTES", 6}});
        for (int i = 0; i < shape.records; ++i) {
            const std::string s = std::to_string(i);
            Row row = {text(i, 15),
                       "-" + s + ".25",
                       "2024-01-" + std::to_string(1 + i % 28),
                       s,
                       std::to_string(i * 100000),
                       s + ".50",
                       i % 2 ? "T" : "F",
                       text(i, shape.memoLength + i),
                       text(i + 1, shape.memoLength / 2),
                       std::string(static_cast<size_t>(shape.memoLength), static_cast<char>(i)),
                       std::string("\x01\x02", 2),
                       std::string("\x89PNG", 4),
                       "13:45:1" + std::to_string(i % 10),
                       "2021-03-04 05:06:07",
                       std::to_string(i + 1),
                       s + ".75",
                       std::string("\x00\x7F\xFF", 3)};
            if (i % 5 == 4) {
                row[1] = std::nullopt;
                row[7] = std::nullopt;
            }
            table.add(row);
        }
        table.finish();
        fs::path mb = db;
        mb.replace_extension(".MB");
        corpus.add(fuzz::packTableFiles(slurp(db), fs::exists(mb) ? slurp(mb) : ""));
    }
}

// Small tables of a few fields, each with its memos in the record, in a shared block and in a
// block of their own: whole within the length the table targets fuzz at.
void smallParadoxSeeds(const fs::path& work, Corpus& corpus) {
    const int memoLengths[] = {8, 300, 3000};
    int n = 0;
    for (const int memoLength : memoLengths) {
        const fs::path db = work / ("S" + std::to_string(++n) + ".DB");
        ParadoxWriter table(
            db.string(),
            {{"Name", "ALPHA", 8}, {"Note", "MEMO", 12}, {"When", "DATE"}, {"Pic", "GRAPHIC", 10}});
        table.add({"a", text(1, memoLength), "2024-02-29", std::string(20, 'p')});
        table.add({"b", std::nullopt, std::nullopt, std::nullopt});
        table.finish();
        fs::path mb = db;
        mb.replace_extension(".MB");
        corpus.add(fuzz::packTableFiles(slurp(db), fs::exists(mb) ? slurp(mb) : ""));
    }
}

void dbaseSeeds(const fs::path& work, Corpus& corpus) {
    const int sizes[] = {0, 1, 4, 30};
    int n = 0;
    for (const int records : sizes) {
        const fs::path dbf = work / ("D" + std::to_string(++n) + ".DBF");
        DbaseWriter table(dbf.string(), {{"NAME", "CHARACTER", 20},
                                         {"QTY", "NUMERIC", 8, 2},
                                         {"RATE", "FLOAT", 10, 3},
                                         {"WHEN", "DATE", 8},
                                         {"OK", "LOGICAL", 1},
                                         {"NOTES", "MEMO", 10},
                                         {"BIN", "BINARY", 10},
                                         {"OLE", "OLE", 10},
                                         {"PIC", "GRAPHIC", 10}});
        for (int i = 0; i < records; ++i) {
            const std::string s = std::to_string(i);
            table.add({text(i, 18), s + ".50", "-" + s + ".125", "2021-07-14", i % 2 ? "T" : "F",
                       text(i, i * 97), std::string(3, static_cast<char>(i)), std::nullopt,
                       std::string("GIF8", 4)},
                      i % 7 == 3);
        }
        table.finish();
        fs::path dbt = dbf;
        dbt.replace_extension(".DBT");
        corpus.add(fuzz::packTableFiles(slurp(dbf), fs::exists(dbt) ? slurp(dbt) : ""));
    }
}

// The first byte of a frame seed sets the size of the reads the stream is cut into.
void frameSeeds(Corpus& corpus) {
    using host::dde::encodeFrame;
    using host::dde::FrameType;
    const std::string conversation =
        encodeFrame(FrameType::Initiate) + encodeFrame(FrameType::WindowTitles) +
        encodeFrame(FrameType::Execute, tool::word::fileNewDefault()) +
        encodeFrame(FrameType::Execute, tool::word::insert("Name\tCity\r")) +
        encodeFrame(FrameType::Execute, tool::word::tableInsertTable(2, 1)) +
        encodeFrame(FrameType::Terminate);
    const std::string answers = encodeFrame(FrameType::Accepted) +
                                encodeFrame(FrameType::Accepted, "Microsoft Word - Document1\n") +
                                encodeFrame(FrameType::Refused);
    for (const char piece : {'\xFF', '\x00', '\x04'}) {
        corpus.add(std::string(1, piece) + conversation);
        corpus.add(std::string(1, piece) + answers);
    }
    corpus.add(std::string(1, '\x10') + "X" + std::string("\xFF\xFF\xFF\xFF", 4));
}

void wordBasicSeeds(Corpus& corpus) {
    for (const std::string& command :
         {tool::word::fileNewDefault(), tool::word::insert("Name\tCity\r"),
          tool::word::insert("Zoë O'Brien\t\tRome\r"), tool::word::startOfDocumentSelecting(),
          tool::word::tableInsertTable(3, 250), tool::word::fileSaveAs("/home/user/Merge.docx"),
          tool::word::fileCloseIncomplete(), std::string("[FileNewDefault][Insert \"a\"]"),
          std::string("[ insert \"x\" ]"),
          std::string("[TableInsertTable .NumRows = 2, .NumColumns = 1]")}) {
        corpus.add(command);
    }
}

// The document part of packages that winword's own writer makes, and markup of other writers'
// ways: prefixes, declarations, comments, CDATA, nested tables.
void readBackSeeds(const fs::path& work, Corpus& corpus) {
    struct Sample {
        const char* text;
        int columns; // 0: no table
    };
    const Sample samples[] = {
        {"NAME\tCITY\rSmith\tRome\rJones\tOslo\r", 2},
        {"A\rZo\xC3\xAB & <O'Brien>\r\v\t  \r", 1},
        {"no table here\r", 0},
    };
    for (const Sample& made : samples) {
        winword::Document document(1);
        document.insert(made.text);
        if (made.columns > 0) {
            document.startOfDocument(true);
            document.convertSelectionToTable(made.columns);
        }
        const winword::DocumentContent& content = document.content();
        const fs::path docx = work / "readback.docx";
        std::string error;
        if (!winword::writeDocx(content, docx.string(), &error)) {
            std::fprintf(stderr, "dd_fuzz_seeds: %s\n", error.c_str());
            std::exit(1);
        }
        int zipError = 0;
        zip_t* archive = zip_open(docx.c_str(), ZIP_RDONLY, &zipError);
        zip_stat_t stat;
        zip_file_t* part =
            archive != nullptr ? zip_fopen(archive, "word/document.xml", 0) : nullptr;
        if (part == nullptr || zip_stat(archive, "word/document.xml", 0, &stat) != 0) {
            std::fprintf(stderr, "dd_fuzz_seeds: no document part in %s\n", docx.c_str());
            std::exit(1);
        }
        std::string markup(static_cast<std::size_t>(stat.size), '\0');
        zip_fread(part, markup.data(), markup.size());
        zip_fclose(part);
        zip_discard(archive);
        for (const char piece : {'\xFF', '\x00', '\x07'}) {
            corpus.add(std::string(1, piece) + markup);
        }
    }
    const char* const others[] = {
        "<?xml version=\"1.0\"?><x:document xmlns:x=\"http://schemas.openxmlformats.org/"
        "wordprocessingml/2006/main\"><x:body><x:tbl><x:tr><x:tc><x:p/></x:tc></x:tr>"
        "</x:tbl></x:body></x:document>",
        "<document xmlns=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<!-- <tbl> --><![CDATA[<tr>]]><tbl a='1' b=\"2\"><tr><tc><tbl><tr/></tbl></tc></tr>"
        "</tbl><?pi x?></document>",
        "<w:tbl xmlns:w=\"urn:other\"><w:tr/></w:tbl>",
    };
    for (const char* markup : others) {
        corpus.add(std::string(1, '\x03') + markup);
    }
}

void titleSeeds(Corpus& corpus) {
    corpus.add("Microsoft Word - Document1\n");
    corpus.add("Microsoft Word\nProbe\nÄrger - Zoë\n");
    corpus.add("no line feed at the end");
    corpus.add(std::string(300, 'x') + "\n\n\n" + std::string(10, '\n'));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dd_fuzz_seeds DIR\n");
        return 2;
    }
    const fs::path top = argv[1];
    const fs::path work = top / "tables";
    fs::create_directories(work);
    Corpus paradox(top, "paradox");
    paradoxSeeds(work, paradox);
    smallParadoxSeeds(work, paradox);
    Corpus dbase(top, "dbase");
    dbaseSeeds(work, dbase);
    Corpus readBack(top, "readback_xml");
    readBackSeeds(work, readBack);
    fs::remove_all(work);
    Corpus frames(top, "dde_frame");
    frameSeeds(frames);
    Corpus wordBasic(top, "wordbasic");
    wordBasicSeeds(wordBasic);
    Corpus titles(top, "title_list");
    titleSeeds(titles);
    return 0;
}
