// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The document part deflated as it is written, by the writing thread alone or by helpers side
// by side: either way one deflate stream that an archive reader unpacks to the same bytes,
// with the checksum and sizes the archive was told.
#include "winword/DeflatedPart.h"

#include "support/CaseNames.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include <zip.h>

namespace {

// Markup-like text that deflate shrinks a lot, with stretches of noise that it cannot.
std::string someText(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string text;
    while (text.size() < size) {
        if (random() % 8 == 0) {
            for (int i = 0; i < 200; ++i) {
                text.push_back(static_cast<char>(random()));
            }
        } else {
            text += "<w:tr><w:tc><w:p><w:r><w:t>" + std::to_string(random()) +
                    "</w:t></w:r></w:p></w:tc></w:tr>";
        }
    }
    text.resize(size);
    return text;
}

// Writes `pieces` through a DeflatedPart with `helpers` into an archive, and reads the part
// back from it: what the archive reader unpacked, or why it could not. Every other piece is
// handed over in a buffer that the part had done with, as the document's writer does.
std::string roundTrip(const std::vector<std::string>& pieces, int helpers, std::string* error) {
    QTemporaryDir dir;
    const std::string archivePath = dir.filePath("part.zip").toStdString();
    std::FILE* file = std::tmpfile();
    {
        winword::DeflatedPart part(file, helpers);
        bool handOver = false;
        for (const std::string& piece : pieces) {
            std::string buffer = part.spare();
            buffer.append(piece);
            handOver = !handOver;
            if (!(handOver ? part.writeBuffer(std::move(buffer)) : part.write(piece))) {
                *error = "a write failed";
                return {};
            }
        }
        if (!part.finish()) {
            *error = "the finish failed";
            return {};
        }
        zip_t* archive = zip_open(archivePath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
        zip_source_t* source = part.takeAsSource(archive, file);
        if (source == nullptr || zip_file_add(archive, "part.xml", source, 0) < 0 ||
            zip_close(archive) != 0) {
            *error = "the archive was not written";
            return {};
        }
    }
    zip_t* archive = zip_open(archivePath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, nullptr);
    zip_file_t* entry = archive != nullptr ? zip_fopen(archive, "part.xml", 0) : nullptr;
    if (entry == nullptr) {
        *error = "the archive does not open";
        return {};
    }
    std::string unpacked;
    std::vector<char> buffer(1 << 16);
    zip_int64_t got = 0;
    // libzip compares the checksum and the size once the entry is read to its end.
    while ((got = zip_fread(entry, buffer.data(), buffer.size())) > 0) {
        unpacked.append(buffer.data(), static_cast<std::size_t>(got));
    }
    if (got < 0) {
        *error = zip_file_strerror(entry);
    }
    zip_fclose(entry);
    zip_discard(archive);
    return unpacked;
}

struct PieceCase {
    const char* name;
    std::vector<std::size_t> sizes;
};

void PrintTo(const PieceCase& c, std::ostream* out) {
    *out << c.name;
}

class DeflatedPartPieces : public ::testing::TestWithParam<PieceCase> {};

TEST_P(DeflatedPartPieces, UnpackToWhatWasWrittenWithAnyNumberOfHelpers) {
    std::vector<std::string> pieces;
    std::string whole;
    unsigned seed = 1;
    for (const std::size_t size : GetParam().sizes) {
        pieces.push_back(someText(size, seed++));
        whole += pieces.back();
    }
    for (const int helpers : {0, 1, 3}) {
        std::string error;
        const std::string unpacked = roundTrip(pieces, helpers, &error);
        EXPECT_EQ(error, "") << helpers << " helpers";
        // Compared by size and first difference: the texts are megabytes long.
        ASSERT_EQ(unpacked.size(), whole.size()) << helpers << " helpers";
        const auto differ = std::mismatch(unpacked.begin(), unpacked.end(), whole.begin());
        EXPECT_TRUE(differ.first == unpacked.end())
            << helpers << " helpers: differs at byte " << (differ.first - unpacked.begin());
    }
}

const PieceCase pieceCases[] = {
    {"nothing", {}},
    {"one small piece", {100}},
    {"empty pieces among others", {0, 5000, 0, 7}},
    // More pieces than the helpers have room for, each primed with the one before it.
    {"many pieces of a megabyte", std::vector<std::size_t>(12, std::size_t{1} << 20)},
    {"pieces of every size", {1, 70000, 3, 1 << 20, 32768, 32769, 200, 1 << 19}},
};

INSTANTIATE_TEST_SUITE_P(Cases, DeflatedPartPieces, ::testing::ValuesIn(pieceCases),
                         test_support::ByName());

TEST(DeflatedPart, NothingIsWrittenOnceFinished) {
    std::FILE* file = std::tmpfile();
    winword::DeflatedPart part(file, 1);
    EXPECT_TRUE(part.write("<w:document/>"));
    EXPECT_TRUE(part.finish());
    EXPECT_FALSE(part.write("more"));
    std::fclose(file);
}

} // namespace
