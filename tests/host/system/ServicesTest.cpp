// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Program start, the file browser and run-time libraries.
#include "host/system/ExternalLibrary.h"
#include "host/system/Failure.h"
#include "host/system/FileBrowser.h"
#include "host/system/ProgramStarter.h"
#include "support/Within.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

using namespace host::system;

namespace {

// A stand-in program that leaves a mark (its arguments) in the file named by its first one.
void writeProgram(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The script keeps its first argument as the mark file, shifts it away and writes the rest:
    // called with a path and /n, it leaves "started /n" in that file.
    file.write("#!/bin/sh\nmark=\"$1\"; shift\necho \"started $*\" > \"$mark\"\n");
    file.close();
    // Sets the whole mode and does not just add the run bit, so a file written again loses the
    // group and other bits an earlier case gave it.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Gives each test a temporary tree with one folder for every place the search knows: beside the
// host, the working directory and two path entries. places_ points only at these, so programs
// installed on the machine play no part.
class ProgramStart : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(root_.path()).mkpath("exe"));
        ASSERT_TRUE(QDir(root_.path()).mkpath("work"));
        ASSERT_TRUE(QDir(root_.path()).mkpath("path1"));
        ASSERT_TRUE(QDir(root_.path()).mkpath("path2"));
        // The working directory is taken only as this user's own, guarded folder.
        ASSERT_TRUE(QFile::setPermissions(root_.path() + "/work", ownerOnly));
        places_.exeDir = dir("exe");
        places_.workDir = dir("work");
        places_.searchPath = {dir("path1"), dir("path2")};
    }
    std::string dir(const char* name) const { return (root_.path() + "/" + name).toStdString(); }

    static constexpr QFileDevice::Permissions ownerOnly =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

    // Deletes the whole tree when the fixture is destroyed.
    QTemporaryDir root_;
    ProgramPlaces places_;
};

// One set of permissions for the program and its folder, each added to the owner's own. taken
// tells whether the working directory's copy is found or the search goes on to path1.
struct GuardCase {
    const char* label;
    QFileDevice::Permissions fileExtra; // beyond the owner's read, write and run
    QFileDevice::Permissions dirExtra;
    bool taken;
};

// The working directory holds tables handed over by others: a program there runs only when
// nobody else can have put it there or changed it; else the search goes on along the path.
TEST_F(ProgramStart, takesAProgramFromTheWorkingDirectoryOnlyWhenNobodyElseCanChangeIt) {
    // The folder counts as much as the file, because whoever can write to a folder can replace a
    // file in it. The folder cases add the run bit to the write bit since changing entries in a
    // directory needs both.
    const GuardCase cases[] = {
        {"own file in own folder", {}, {}, true},
        {"others may read and run it",
         QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther,
         QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther, true},
        {"group may write the file", QFile::WriteGroup, {}, false},
        {"others may write the file", QFile::WriteOther, {}, false},
        {"group may write the folder", {}, QFile::WriteGroup | QFile::ExeGroup, false},
        {"others may write the folder", {}, QFile::WriteOther | QFile::ExeOther, false},
    };
    // The second copy makes a refusal visible: a case that is not taken must give path1's file,
    // not just an empty result.
    writeProgram(root_.path() + "/path1/tool");
    const QString work = root_.path() + "/work";
    for (const GuardCase& c : cases) {
        writeProgram(work + "/tool");
        ASSERT_TRUE(QFile::setPermissions(work + "/tool", ownerOnly | c.fileExtra)) << c.label;
        ASSERT_TRUE(QFile::setPermissions(work, ownerOnly | c.dirExtra)) << c.label;
        EXPECT_EQ(findProgram("TOOL", places_),
                  c.taken ? dir("work") + "/tool" : dir("path1") + "/tool")
            << c.label;
        ASSERT_TRUE(QFile::setPermissions(work, ownerOnly));
    }
}

TEST_F(ProgramStart, theGuardHoldsOnlyForTheWorkingDirectory) {
    writeProgram(root_.path() + "/path1/tool");
    // The same write permission for others that rules a file out in the working directory is
    // accepted on the path.
    ASSERT_TRUE(QFile::setPermissions(root_.path() + "/path1/tool", ownerOnly | QFile::WriteOther));
    EXPECT_EQ(findProgram("TOOL", places_), dir("path1") + "/tool");
}

TEST_F(ProgramStart, findsWinwordForWinwordWithoutRegardToCaseOrExe) {
    writeProgram(root_.path() + "/path2/winword");
    // Case and a trailing .exe are ignored in the name asked for, but the result is the path as
    // spelled on disk.
    for (const std::string name : {"WINWORD", "winword", "WinWord.EXE", "WINWORD.exe"}) {
        EXPECT_EQ(findProgram(name, places_), dir("path2") + "/winword") << name;
    }
}

TEST_F(ProgramStart, looksBesideTheHostThenInTheWorkingDirectoryThenOnThePath) {
    // Copies are added from the last place searched to the first, so each new one must win over
    // those already there. The different spellings show which file was found.
    writeProgram(root_.path() + "/path1/tool");
    EXPECT_EQ(findProgram("TOOL", places_), dir("path1") + "/tool");
    writeProgram(root_.path() + "/work/Tool");
    EXPECT_EQ(findProgram("TOOL", places_), dir("work") + "/Tool");
    writeProgram(root_.path() + "/exe/TOOL");
    EXPECT_EQ(findProgram("TOOL", places_), dir("exe") + "/TOOL");
}

TEST_F(ProgramStart, skipsFilesThatCannotRun) {
    // The file is created without a run permission. Although it lies in the first place searched,
    // it must be passed over for the one in path1.
    QFile plain(root_.path() + "/exe/winword");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    writeProgram(root_.path() + "/path1/winword");
    EXPECT_EQ(findProgram("WINWORD", places_), dir("path1") + "/winword");
}

TEST_F(ProgramStart, startsTheProgramWithoutWaitingForIt) {
    writeProgram(root_.path() + "/path2/winword");
    const QString mark = root_.path() + "/mark";
    ProcessStarter starter(places_);
    // The first word names the program and the rest are its arguments. The mark's path is the
    // script's first argument, so only /n is left to be written.
    EXPECT_TRUE(starter.start("WINWORD " + mark.toStdString() + " /n"));
    ASSERT_TRUE(
        test_support::within(10s, [&] { return QFile::exists(mark) && QFile(mark).size() > 0; }));
    QFile file(mark);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().trimmed(), "started /n");
}

TEST_F(ProgramStart, aMissingProgramRaisesTheFailure) {
    ProcessStarter starter(places_);
    EXPECT_THROW(starter.start("NOSUCHPROGRAM"), Failure);
    EXPECT_THROW(starter.start(""), Failure);
    try {
        // No program has been written in this test, so even WINWORD is missing; the failure's text
        // must name what was asked for.
        starter.start("WINWORD");
        FAIL() << "no failure raised";
    } catch (const Failure& failure) {
        EXPECT_NE(std::string(failure.what()).find("WINWORD"), std::string::npos);
    }
}

TEST(ProgramStartDouble, recordsCommandsAndFailsWhenTold) {
    RecordingStarter starter;
    EXPECT_TRUE(starter.start("WINWORD"));
    starter.failWith("no word processor");
    EXPECT_THROW(starter.start("WINWORD /n"), Failure);
    // The failing command is in the list too: a start is recorded before the failure is raised.
    EXPECT_EQ(starter.commands(), (std::vector<std::string>{"WINWORD", "WINWORD /n"}));
}

struct ChoiceCase {
    const char* label;
    std::string file;
    std::string name, alias, path;
};

// Lets the test framework print a failing case by its label instead of by its raw bytes.
std::ostream& operator<<(std::ostream& out, const ChoiceCase& c) {
    return out << c.label;
}

class BrowserChoices : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(BrowserChoices, reportAliasAndPathAsTheToolAssemblesThem) {
    const ChoiceCase& c = GetParam();
    // One folder ends in a slash and the other does not, and both must work. ARCHIVE lies inside
    // SALES, so /srv/sales/old/1999/Q1.DB fits both; the deeper one wins and leaves 1999/ as the
    // path.
    const std::map<std::string, std::string> aliases = {{"SALES", "/srv/sales"},
                                                        {"ARCHIVE", "/srv/sales/old/"}};
    // A file under no known folder gets its own directory as the alias and an empty path. Folders
    // are compared by whole names: /home/u/workshop begins with the same letters as /home/u/work
    // but does not lie in it.
    const BrowserChoice choice = describeChoice(c.file, "/home/u/work", aliases);
    EXPECT_EQ(choice.name, c.name);
    EXPECT_EQ(choice.alias, c.alias);
    EXPECT_EQ(choice.path, c.path);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrowserChoices,
    ::testing::Values(
        ChoiceCase{"workDirectory", "/home/u/work/CUSTOMER.DB", "CUSTOMER.DB", "WORK", ""},
        ChoiceCase{"belowWork", "/home/u/work/sub/dir/ORDERS.DBF", "ORDERS.DBF", "WORK",
                   "sub/dir/"},
        ChoiceCase{"alias", "/srv/sales/Q1.DB", "Q1.DB", "SALES", ""},
        ChoiceCase{"deepestAlias", "/srv/sales/old/1999/Q1.DB", "Q1.DB", "ARCHIVE", "1999/"},
        ChoiceCase{"elsewhere", "/data/tables/X.DB", "X.DB", "/data/tables/", ""},
        ChoiceCase{"root", "/X.DB", "X.DB", "/", ""},
        ChoiceCase{"lookalikeDirectory", "/home/u/workshop/A.DB", "A.DB", "/home/u/workshop/", ""}),
    [](const auto& param) { return std::string(param.param.label); });

TEST(FileBrowserDouble, answersWithItsCannedChoiceOrCancels) {
    ScriptedFileBrowser browser("/home/u/work");
    FileBrowserInfo info;
    std::string chosen = "unchanged";
    // With no choice set the browser behaves as if cancelled: it returns false and leaves the
    // caller's string alone.
    EXPECT_FALSE(browser.fileBrowser(chosen, info));
    EXPECT_EQ(chosen, "unchanged");
    browser.choose("/home/u/work/sub/CUSTOMER.DB");
    EXPECT_TRUE(browser.fileBrowser(chosen, info));
    EXPECT_EQ(chosen, "CUSTOMER.DB");
    EXPECT_EQ(info.alias, "WORK");
    EXPECT_EQ(info.path, "sub/");
    // The cancelled call counts as well.
    EXPECT_EQ(browser.calls(), 2);
    // The caller set neither field of info, so the request carries this filter and these table
    // types without being asked.
    EXPECT_EQ(browser.lastRequest().FileFilters, "*.DB*");
    EXPECT_EQ(browser.lastRequest().AllowableTypes, fbAllTables);
}

} // namespace
