// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged tables never crash or hang the host: each is either read or refused.
#include "TableFixtures.h"
#include "host/data/TCursor.h"
#include "host/data/samples/Mutator.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <thread>

using fixtures::Cell;
using fixtures::Column;
using fixtures::Row;
using fixtures::TableDir;
using host::data::TCursor;
using host::data::samples::Damaged;

namespace {

// Opens a table and reads every value of every record; the number of values read.
long scanAll(const TableDir& dir, const std::string& name) {
    TCursor cursor(dir.session());
    if (!cursor.open(name)) {
        // A refused table gives -1, which keeps it apart from a table that opens without one
        // filled value and gives 0. Callers therefore test for >= 0, not for > 0, when they ask
        // whether a table was read.
        return -1;
    }
    long values = 0;
    for (bool more = cursor.first(); more; more = cursor.next()) {
        for (int field = 1; field <= cursor.nFields(); ++field) {
            // Asking for the value makes the cursor fetch it, memos and blobs included, so damage
            // there is met too. Blank values are fetched but not counted.
            values += static_cast<long>(cursor.value(field).size() > 0);
        }
    }
    return values;
}

// Aborts the test run, naming the case, when one case takes far longer than any read should:
// a hang then shows as a failure with its case instead of a silent time-out.
class Watchdog {
public:
    // The watching thread starts here, with no label yet, so nothing is timed until start() names
    // a case.
    explicit Watchdog(std::chrono::seconds limit) : limit_(limit), thread_([this] { watch(); }) {}
    ~Watchdog() {
        {
            // The lock is released before the join. The watcher needs the mutex to return from its
            // wait and see done_, so joining while holding it would wait for ever.
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    // Naming a case also restarts its clock, both under one lock, so the watcher can't pair a new
    // label with an old start time. An empty label stops the timing.
    void start(std::string label) {
        std::lock_guard lock(mutex_);
        label_ = std::move(label);
        started_ = std::chrono::steady_clock::now();
    }

private:
    // Holds the mutex except while waiting, so start() and the destructor get in between checks.
    // The case under test runs without the mutex, which lets the watcher judge it while it hangs.
    void watch() {
        std::unique_lock lock(mutex_);
        while (!done_) {
            // start() doesn't wake the thread; the 200 ms poll picks up the new label. A case past
            // its limit is thus noticed about 200 ms late at worst, while the destructor's notify
            // ends the wait at once.
            wake_.wait_for(lock, std::chrono::milliseconds(200));
            // The label is tested first, so started_ isn't looked at before the first start() has
            // set it.
            if (!label_.empty() && std::chrono::steady_clock::now() - started_ > limit_) {
                std::fprintf(stderr, "damaged table case %s hangs\n", label_.c_str());
                std::abort();
            }
        }
    }

    std::chrono::seconds limit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string label_;
    std::chrono::steady_clock::time_point started_;
    bool done_ = false;
    // Declared last on purpose: members are initialised in this order, and the thread uses the
    // mutex, the label and done_ as soon as it runs.
    std::thread thread_;
};

// Lengths and blanks vary with i so that records differ in shape. Row 20 gets the date 2020-03-03,
// a memo of "memo " and 40 letters (20 * 37 % 700), and a blob of 21 bytes of value 20. Each third
// memo is blank, and row 0 has a blob of a single zero byte.
std::vector<Row> customerRows(int count) {
    std::vector<Row> rows;
    for (int i = 0; i < count; ++i) {
        rows.push_back({std::to_string(i), "Zoë " + std::to_string(i),
                        "2020-03-0" + std::to_string(1 + i % 9), i % 2 ? "T" : "F",
                        i % 3 == 0
                            ? Cell()
                            : Cell("memo " + std::string(static_cast<size_t>(i * 37 % 700), 'm')),
                        std::string(static_cast<size_t>(1 + i % 50), static_cast<char>(i))});
    }
    return rows;
}

void writeParadoxOriginal(const TableDir& dir) {
    dir.paradox("ORIGINAL.DB",
                {{"No", "LONG"},
                 {"Name", "ALPHA", 20},
                 {"When", "DATE"},
                 {"Ok", "LOGICAL"},
                 {"Notes", "MEMO", 12},
                 {"Blob", "BINARYBLOB", 10}},
                customerRows(120));
}

void writeDbaseOriginal(const TableDir& dir) {
    // Days run from 10 to 19, and each fourth note is blank. The others have i * 13 letters, up to
    // 1547 for row 119, so notes range from a few bytes to several 512-byte memo blocks.
    std::vector<Row> rows;
    for (int i = 0; i < 120; ++i) {
        rows.push_back({"Müller " + std::to_string(i), std::to_string(i * 3),
                        "2021-07-1" + std::to_string(i % 10), i % 2 ? "T" : "F",
                        i % 4 == 0 ? Cell() : Cell(std::string(static_cast<size_t>(i * 13), 'n'))});
    }
    dir.dbase("ORIGINAL.DBF",
              {{"NAME", "CHARACTER", 20},
               {"QTY", "NUMERIC", 6},
               {"WHEN", "DATE"},
               {"OK", "LOGICAL"},
               {"NOTES", "MEMO"}},
              rows);
}

// One table format for the mutation test: the function that writes its intact table, and the
// extensions of its table and memo files. The name also becomes the test's name suffix and part of
// the watchdog's label.
struct FuzzFormat {
    const char* name;
    void (*writeOriginal)(const TableDir&);
    const char* table;
    const char* memo;
};

class MutatedCopies : public ::testing::TestWithParam<FuzzFormat> {};

TEST_P(MutatedCopies, areEachReadOrRefusedWithoutCrashOrHang) {
    const FuzzFormat& format = GetParam();
    TableDir original;
    format.writeOriginal(original);
    const std::string table = original.bytes(std::string("ORIGINAL.") + format.table);
    const std::string memo = original.bytes(std::string("ORIGINAL.") + format.memo);
    // The intact table must open and yield values first; otherwise refusals below would say
    // nothing about the damage.
    ASSERT_GT(scanAll(original, "ORIGINAL"), 0);

    TableDir work;
    Watchdog watchdog(std::chrono::seconds(20));
    int read = 0, refused = 0;
    constexpr int copies = 2000;
    // The seed alone picks the damage, so the seed in a watchdog message is enough to build the
    // same copy again.
    for (int seed = 1; seed <= copies; ++seed) {
        host::data::samples::Mutator mutator(static_cast<uint64_t>(seed));
        // One format is passed because the test parameter has already chosen it; what is used here
        // is which of the files to damage.
        const auto damaged =
            host::data::samples::fuzzChoice(static_cast<uint64_t>(seed), 1).damaged;
        // The table stays intact when the damage is for the memo file, and the memo file when it
        // is for the table. The remaining kind changes both, with the same mutator, table first;
        // swapping the calls could change what a seed yields.
        work.replace(std::string("COPY.") + format.table,
                     damaged == Damaged::Memo ? table : mutator.mutate(table));
        work.replace(std::string("COPY.") + format.memo,
                     damaged == Damaged::Table ? memo : mutator.mutate(memo));
        watchdog.start(std::string(format.name) + " seed " + std::to_string(seed));
        (scanAll(work, "COPY") >= 0 ? read : refused)++;
    }
    // Disarms the watchdog, so the checks below aren't timed as part of the last seed.
    watchdog.start("");
    EXPECT_EQ(read + refused, copies);
    EXPECT_GT(refused, 0); // the checks do refuse damage
    EXPECT_GT(read, 0);    // and still read what survived (damage in values or memos)
}

TEST(FuzzChoice, everyFormatMeetsEveryKindOfDamage) {
    for (const int formats : {1, 2, 3}) {
        std::set<std::pair<int, Damaged>> seen;
        // Four seeds per format must cover three kinds of damage per format. With 2 formats, seeds
        // 1 to 8 have to show all 6 pairs, which leaves room for two repeats.
        for (uint64_t seed = 1; seed <= 4u * static_cast<uint64_t>(formats); ++seed) {
            const auto choice = host::data::samples::fuzzChoice(seed, formats);
            ASSERT_LT(choice.format, formats);
            seen.insert({choice.format, choice.damaged});
        }
        EXPECT_EQ(seen.size(), 3u * static_cast<size_t>(formats)) << formats << " formats";
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, MutatedCopies,
                         ::testing::Values(FuzzFormat{"paradox", writeParadoxOriginal, "DB", "MB"},
                                           FuzzFormat{"dbase", writeDbaseOriginal, "DBF", "DBT"}),
                         [](const auto& param) { return std::string(param.param.name); });

// Damage that broke a reader once, kept as a case: patches to a table written by the library.
struct Patch {
    size_t offset;
    std::string bytes;
};

// The defaults describe the common case: nothing cut, and the table refused. A case that must
// still open spells out both last fields, as in "0, true".
struct DamageCase {
    const char* label;
    const char* file; // which file of the table the patches go to
    std::vector<Patch> patches;
    size_t cutTo = 0; // when not 0, the file is cut to this length first
    bool opens = false;
};

// GoogleTest prints a failing parameter with this operator, so a report shows the label and not
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const DamageCase& c) {
    return out << c.label;
}

// Low byte first, and bits above the lowest 16 are dropped: 0x1234 gives the bytes 34 12.
std::string le16(int v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}
// Two 16-bit halves, the low one first: 100000 is 0x000186A0 and gives A0 86 01 00.
std::string le32(uint32_t v) {
    return le16(static_cast<int>(v & 0xFFFF)) + le16(static_cast<int>(v >> 16));
}
size_t readLe16(const std::string& bytes) {
    // Through unsigned char, because a plain char may be signed and a byte such as 0xF0 would then
    // set all the higher bits. Needs at least two bytes.
    return static_cast<unsigned char>(bytes[0]) |
           (static_cast<size_t>(static_cast<unsigned char>(bytes[1])) << 8);
}
std::string repeatHex(const std::string& hex, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) {
        out += hex;
    }
    return out;
}

// Cuts and patches the case's file as given, then opens and scans the table under a time bound.
void damageAndScan(const TableDir& dir, const DamageCase& c, std::string bytes) {
    // Cutting comes before patching, so patch offsets are checked against the shortened file.
    if (c.cutTo != 0) {
        bytes.resize(c.cutTo);
    }
    for (const Patch& patch : c.patches) {
        // Without this check a patch running over the end would make the file longer, and one
        // starting beyond it would throw.
        ASSERT_LE(patch.offset + patch.bytes.size(), bytes.size());
        bytes.replace(patch.offset, patch.bytes.size(), patch.bytes);
    }
    dir.write(c.file, bytes);
    Watchdog watchdog(std::chrono::seconds(20));
    watchdog.start(c.label);
    // Compares the outcome with the one expected, so a case fails both when damage is wrongly
    // accepted and when a readable table is refused.
    EXPECT_EQ(scanAll(dir, "T") >= 0, c.opens);
    watchdog.start("");
}

// The table every Paradox case damages: 2 KB blocks, 3 blocks, header of 0x800 bytes; field 1
// a LONG, field 2 a 20-byte memo (its pointer at offset 14 of the record, size at 18).
void writeParadoxCaseTable(const TableDir& dir) {
    std::vector<Row> rows;
    for (int i = 0; i < 100; ++i) {
        // Row i has a memo of "memo i" and i * 5 letters. Row 5, which the pointer cases damage,
        // has 31 characters, more than its 20-byte field holds, so its value has to come from the
        // .MB file.
        rows.push_back({std::to_string(i), "memo " + std::to_string(i) +
                                               std::string(static_cast<size_t>(i * 5), 'q')});
    }
    dir.paradox("T.DB", {{"No", "LONG"}, {"Notes", "MEMO", 20}}, rows);
}

// Past the header and the 6 bytes that open a block. With 24-byte records (4 for the LONG, 20 for
// the memo), record 5, counted from 0, starts at 2054 + 120 = 2174.
constexpr size_t firstRecord = 0x800 + 6;
constexpr size_t recordSize = 24;

class ParadoxDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(ParadoxDamage, isRefusedOrReadSafely) {
    const DamageCase& c = GetParam();
    TableDir dir;
    writeParadoxCaseTable(dir);
    std::string bytes = dir.bytes(c.file);
    // Only the table file starts with the record size. If the writer's layout changed, the fixed
    // offsets of the cases would damage other bytes than their labels say.
    if (std::string(c.file) == "T.DB") {
        ASSERT_EQ(bytes.substr(0, 2), le16(static_cast<int>(recordSize))); // the layout assumed
    }
    damageAndScan(dir, c, std::move(bytes));
}

// Field descriptors start at 0x78, two bytes each: type, then length. The table name follows at
// 0x78 + 16 = 136 and takes 261 bytes, so the field names start at 397; 1651 letters fill the
// header exactly to 0x800. Labels serve as test names and so must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    KeptCases, ParadoxDamage,
    ::testing::Values(
        // The library's open walks the block chain without end when a block points back.
        DamageCase{"blockPointsToItself", "T.DB", {{0x800, le16(1)}}},
        DamageCase{"blockPointsBack", "T.DB", {{0x800 + 2048, le16(1)}}},
        DamageCase{"blockBeyondTheFile", "T.DB", {{0x800, le16(40)}}},
        DamageCase{"firstBlockBeyondTheFile", "T.DB", {{0x0E, le16(99)}}},
        // Field lengths adding up to more than the record make the library read past its buffer.
        DamageCase{"fieldLongerThanRecord", "T.DB", {{0x79, "\xF0"}}},
        DamageCase{"recordSizeZero", "T.DB", {{0x00, le16(0)}}},
        DamageCase{"recordSizeHuge", "T.DB", {{0x00, le16(0xFFFF)}}},
        DamageCase{"unknownFieldType", "T.DB", {{0x78, "\x07"}}},
        DamageCase{"negativeFieldCount", "T.DB", {{0x21, le16(0xFFFF)}}},
        DamageCase{"tooManyFields", "T.DB", {{0x21, le16(300)}}},
        DamageCase{"headerLargerThanFile", "T.DB", {{0x02, le16(0xF000)}}},
        DamageCase{"recordCountTooLarge", "T.DB", {{0x06, le32(100000)}}},
        DamageCase{"recordCountNegative", "T.DB", {{0x06, le32(0xFFFFFFFF)}}},
        DamageCase{"recordCountOffByOne", "T.DB", {{0x06, le32(99)}}},
        DamageCase{"blockHoldsMoreThanFits", "T.DB", {{0x800 + 4, le16(0x7FF0)}}},
        DamageCase{"unknownVersion", "T.DB", {{0x39, "\x63"}}},
        DamageCase{"unknownBlockSize", "T.DB", {{0x05, std::string(1, '\0')}}},
        DamageCase{"encrypted", "T.DB", {{0x25, le32(0x12345678)}}},
        DamageCase{
            "tableNameNotEnded", "T.DB", {{0x78 + 2 * 2 + 4 + 2 * 4, std::string(261, 'N')}}},
        DamageCase{"fieldNamesNotEnded",
                   "T.DB",
                   {{0x78 + 2 * 2 + 4 + 2 * 4 + 261, std::string(0x800 - 0x78 - 16 - 261, 'F')}}},
        DamageCase{"cutInTheHeader", "T.DB", {}, 0x40},
        DamageCase{"cutInALaterBlock", "T.DB", {}, 0x800 + 2048 + 100},
        // Memo pointers are followed by our own reader: damage there leaves the table readable.
        DamageCase{"memoOffsetBeyondFile",
                   "T.DB",
                   {{firstRecord + 5 * recordSize + 14, le32(0x7FFFFF00u | 0xFF)}},
                   0,
                   true},
        DamageCase{"memoSizeHuge",
                   "T.DB",
                   {{firstRecord + 5 * recordSize + 18, le32(0xFFFFFFF0u)}},
                   0,
                   true},
        DamageCase{"memoSlotIndexTooLarge",
                   "T.DB",
                   {{firstRecord + 5 * recordSize + 14, le32(0x1000 | 0x70)}},
                   0,
                   true},
        DamageCase{"memoOffsetNotABlock",
                   "T.DB",
                   {{firstRecord + 5 * recordSize + 14, le32(0x1234 | 0xFF)}},
                   0,
                   true},
        DamageCase{"mbHeaderDamaged", "T.MB", {{0, "\x02"}}, 0, true},
        DamageCase{
            "mbSlotPointsOutsideBlock", "T.MB", {{0x1000 + 12 + 63 * 5, "\xFF\xFF"}}, 0, true},
        DamageCase{"mbSingleBlockSizeDisagrees", "T.MB", {{0x1000 + 3, le32(0x10)}}, 0, true},
        DamageCase{"mbCutShort", "T.MB", {}, 0x1100, true}),
    [](const auto& param) { return std::string(param.param.label); });

// Every memo and blob is held to 64 MiB, even when the .MB file is large enough to hold more.
TEST(ParadoxBlobLimit, aPointerAskingForMoreReadsAsBlank) {
    TableDir dir;
    dir.paradox("BIG.DB", {{"Blob", "BINARYBLOB", 10}}, {{std::string(3000, 'b')}});
    const std::string table = dir.bytes("BIG.DB");
    // The header length stands at offset 2 of the table, and the first record follows the 6 bytes
    // that open the block.
    const size_t field = readLe16(table.substr(2, 2)) + 6; // the first record of the first block
    {
        // The inner scope closes this cursor before the files are rewritten. Reading the intact
        // blob first shows that later blankness comes from the patched pointer.
        TCursor cursor(dir.session());
        ASSERT_TRUE(cursor.open("BIG"));
        ASSERT_TRUE(cursor.first());
        ASSERT_EQ(cursor.value(1), repeatHex("62", 3000)); // the layout assumed
    }
    constexpr uint32_t limit = 64u << 20;
    constexpr uint32_t blockOffset = 0x4000;
    const uint32_t size = limit + 1;
    // Whole 4 KB blocks for 9 bytes of block header and the data, rounded up: 67108865 + 9 bytes
    // need 16385 blocks.
    const uint32_t blocks = (9 + size + 4095) / 4096;
    std::string mb = dir.bytes("BIG.MB");
    // The padding may only lengthen the file; a larger one would lose real blocks in the resize.
    ASSERT_LE(mb.size(), blockOffset);
    mb.resize(blockOffset, '\0');
    // The 9 header bytes counted above: type 1, block count 2, size 4, and a last number of 2
    // bytes. The size agrees with the pointer in the table, so no mismatch between them can
    // explain a blank.
    mb += std::string("\x02", 1) + le16(static_cast<int>(blocks)) + le32(size) + le16(1);
    dir.write("BIG.MB", mb);
    // Extends the file with zero bytes to the full length claimed, so the blob lies wholly inside
    // it and just its size is over the limit.
    std::filesystem::resize_file(dir.file("BIG.MB"), blockOffset + uint64_t{blocks} * 4096);
    std::string patched = table;
    // Replaces the offset and the size, 4 bytes each, and leaves the last 2 bytes of the 10-byte
    // field. This field keeps no leading data, so the pointer starts right at the record.
    patched.replace(field, 8, le32(blockOffset | 0xFF) + le32(size));
    dir.write("BIG.DB", patched);

    TCursor cursor(dir.session());
    ASSERT_TRUE(cursor.open("BIG"));
    ASSERT_TRUE(cursor.first());
    EXPECT_EQ(cursor.value(1).size(), 0u);
}

// The dBASE table every case damages: header 32 + 3 * 32 + 1 bytes, records of 1 + 20 + 6 + 10.
void writeDbaseCaseTable(const TableDir& dir) {
    std::vector<Row> rows;
    for (int i = 0; i < 50; ++i) {
        // Notes grow by 20 letters a row, up to 985 characters in row 49, so later ones need more
        // than one 512-byte block.
        rows.push_back({"name " + std::to_string(i), std::to_string(i),
                        "note " + std::string(static_cast<size_t>(i * 20), 'n')});
    }
    dir.dbase("T.DBF", {{"NAME", "CHARACTER", 20}, {"QTY", "NUMERIC", 6}, {"NOTES", "MEMO"}}, rows);
}

// 129 bytes of header, the last being the terminator, and 37 bytes a record. The memo pointer
// follows the delete mark, NAME and QTY at offset 27, so that of record 3, counted from 0, is at
// 129 + 111 + 27 = 267.
constexpr size_t dbfHeader = 32 + 3 * 32 + 1;
constexpr size_t dbfRecord = 1 + 20 + 6 + 10;

class DbaseDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DbaseDamage, isRefusedOrReadSafely) {
    const DamageCase& c = GetParam();
    TableDir dir;
    writeDbaseCaseTable(dir);
    std::string bytes = dir.bytes(c.file);
    damageAndScan(dir, c, std::move(bytes));
}

// Memo pointers are ten characters of text, so their patches are ten characters too; a shorter one
// would leave old digits behind. The cut in the records keeps 129 + 370 + 5 = 504 bytes, ending
// inside the eleventh record.
INSTANTIATE_TEST_SUITE_P(
    KeptCases, DbaseDamage,
    ::testing::Values(
        DamageCase{"headerLengthBeyondFile", "T.DBF", {{8, le16(0xF000)}}},
        DamageCase{"headerLengthTooShort", "T.DBF", {{8, le16(10)}}},
        DamageCase{"recordCountBeyondFile", "T.DBF", {{4, le32(5000)}}},
        DamageCase{"recordLengthDisagrees", "T.DBF", {{10, le16(static_cast<int>(dbfRecord + 1))}}},
        DamageCase{"fieldLengthDisagrees", "T.DBF", {{32 + 16, "\x30"}}},
        DamageCase{"unknownFieldType", "T.DBF", {{32 + 11, "Z"}}},
        DamageCase{"terminatorMissing", "T.DBF", {{dbfHeader - 1, std::string(1, '\0')}}},
        DamageCase{"unknownVersion", "T.DBF", {{0, std::string(1, '\0')}}},
        DamageCase{"cutInRecords", "T.DBF", {}, dbfHeader + 10 * dbfRecord + 5},
        DamageCase{"memoBlockBeyondFile",
                   "T.DBF",
                   {{dbfHeader + 3 * dbfRecord + 27, "  99999999"}},
                   0,
                   true},
        DamageCase{"memoBlockNotANumber",
                   "T.DBF",
                   {{dbfHeader + 3 * dbfRecord + 27, "12x4567890"}},
                   0,
                   true},
        DamageCase{"dbtWithoutEndMark", "T.DBT", {}, 600, true},
        DamageCase{"dbtDbase4LengthHuge",
                   "T.DBT",
                   {{512, std::string("\xFF\xFF\x08\x00", 4) + le32(0xFFFFFFFF)}},
                   0,
                   true}),
    [](const auto& param) { return std::string(param.param.label); });

} // namespace
