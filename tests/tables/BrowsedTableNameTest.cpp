// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/BrowsedTableName.h"

#include "host/data/Session.h"
#include "host/data/TCursor.h"
#include "host/data/TableFixtures.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>

namespace {

using host::system::FileBrowserInfo;

// One row of the table below: what the browser reports for a picked file, and the name that must
// come out of it. The file name itself is the same in each row, CUSTOMER.DB.
struct BrowsedCase {
    const char* alias;
    const char* path;
    const char* expected;
};

class BrowsedNames : public ::testing::TestWithParam<BrowsedCase> {};

// Only the alias and the path are filled in, so the result may depend on these two and the file
// name alone.
TEST_P(BrowsedNames, GoIntoTheFieldAsTheBrowserReportsThem) {
    FileBrowserInfo info;
    info.alias = GetParam().alias;
    info.path = GetParam().path;
    EXPECT_EQ(tool::browsedTableName("CUSTOMER.DB", info), GetParam().expected);
}

// WORK with no path gives the bare name, but a path below it brings the alias back: "WORK" and
// "old/" give ":WORK:old/CUSTOMER.DB". A directory in place of an alias is put straight before the
// name, without colons.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrowsedNames,
    ::testing::Values(BrowsedCase{"WORK", "", "CUSTOMER.DB"},
                      BrowsedCase{"WORK", "old/", ":WORK:old/CUSTOMER.DB"},
                      BrowsedCase{"SALES", "", ":SALES:CUSTOMER.DB"},
                      BrowsedCase{"SALES", "2024/", ":SALES:2024/CUSTOMER.DB"},
                      BrowsedCase{"C:\\DATA\\", "", "C:\\DATA\\CUSTOMER.DB"},
                      BrowsedCase{"/srv/tables/", "", "/srv/tables/CUSTOMER.DB"}),
    [](const ::testing::TestParamInfo<BrowsedCase>& p) {
        // WORK and SALES each occur twice, so the path must be part of the name: GoogleTest needs
        // a different name for each row.
        return test_support::caseName(std::string(p.param.alias) + " " + p.param.path);
    });

// What the browser reports for a file outside every alias opens as the same table.
TEST(BrowsedNamesOpen, AnAbsoluteDirectoryGivesANameTheCursorOpens) {
    fixtures::TableDir work;
    fixtures::TableDir elsewhere;
    elsewhere.paradox("PARTS.DB", {{"NAME", "ALPHA", 10}}, {{"bolt"}});
    // The table lies outside `work`, whose session opens it below, and no further alias is passed
    // in, so the name has to carry the directory itself.
    const auto choice = host::system::describeChoice(elsewhere.file("PARTS.DB"), work.path(), {});
    FileBrowserInfo info;
    info.alias = choice.alias;
    info.path = choice.path;

    const std::string name = tool::browsedTableName(choice.name, info);

    host::data::TCursor cursor(work.session());
    ASSERT_TRUE(cursor.open(name)) << name;
    EXPECT_EQ(cursor.nRecords(), 1);
}

} // namespace
