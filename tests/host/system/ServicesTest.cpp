// Program start, the file browser and run-time libraries.
#include "host/system/ExternalLibrary.h"
#include "host/system/Failure.h"
#include "host/system/FileBrowser.h"
#include "host/system/ProgramStarter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace host::system;

namespace {

// A stand-in program that leaves a mark (its arguments) in the file named by its first one.
void writeProgram(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nmark=\"$1\"; shift\necho \"started $*\" > \"$mark\"\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

class ProgramStart : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(root_.path()).mkpath("exe"));
        ASSERT_TRUE(QDir(root_.path()).mkpath("work"));
        ASSERT_TRUE(QDir(root_.path()).mkpath("path1"));
        ASSERT_TRUE(QDir(root_.path()).mkpath("path2"));
        places_.exeDir = dir("exe");
        places_.workDir = dir("work");
        places_.searchPath = {dir("path1"), dir("path2")};
    }
    std::string dir(const char* name) const { return (root_.path() + "/" + name).toStdString(); }

    QTemporaryDir root_;
    ProgramPlaces places_;
};

TEST_F(ProgramStart, findsWinwordForWinwordWithoutRegardToCaseOrExe) {
    writeProgram(root_.path() + "/path2/winword");
    for (const std::string name : {"WINWORD", "winword", "WinWord.EXE", "WINWORD.exe"}) {
        EXPECT_EQ(findProgram(name, places_), dir("path2") + "/winword") << name;
    }
}

TEST_F(ProgramStart, looksBesideTheHostThenInTheWorkingDirectoryThenOnThePath) {
    writeProgram(root_.path() + "/path1/tool");
    EXPECT_EQ(findProgram("TOOL", places_), dir("path1") + "/tool");
    writeProgram(root_.path() + "/work/Tool");
    EXPECT_EQ(findProgram("TOOL", places_), dir("work") + "/Tool");
    writeProgram(root_.path() + "/exe/TOOL");
    EXPECT_EQ(findProgram("TOOL", places_), dir("exe") + "/TOOL");
}

TEST_F(ProgramStart, skipsFilesThatCannotRun) {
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
    EXPECT_TRUE(starter.execute("WINWORD " + mark.toStdString() + " /n"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(mark) && QFile(mark).size() > 0, 10000);
    QFile file(mark);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().trimmed(), "started /n");
}

TEST_F(ProgramStart, aMissingProgramRaisesTheFailure) {
    ProcessStarter starter(places_);
    EXPECT_THROW(starter.execute("NOSUCHPROGRAM"), Failure);
    EXPECT_THROW(starter.execute(""), Failure);
    try {
        starter.execute("WINWORD");
        FAIL() << "no failure raised";
    } catch (const Failure& failure) {
        EXPECT_NE(std::string(failure.what()).find("WINWORD"), std::string::npos);
    }
}

TEST(ProgramStartDouble, recordsCommandsAndFailsWhenTold) {
    RecordingStarter starter;
    EXPECT_TRUE(starter.execute("WINWORD"));
    starter.failWith("no word processor");
    EXPECT_THROW(starter.execute("WINWORD /n"), Failure);
    EXPECT_EQ(starter.commands(), (std::vector<std::string>{"WINWORD", "WINWORD /n"}));
}

struct ChoiceCase {
    const char* label;
    std::string file;
    std::string name, alias, path;
};

std::ostream& operator<<(std::ostream& out, const ChoiceCase& c) {
    return out << c.label;
}

class BrowserChoices : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(BrowserChoices, reportAliasAndPathAsTheToolAssemblesThem) {
    const ChoiceCase& c = GetParam();
    const std::map<std::string, std::string> aliases = {{"SALES", "/srv/sales"},
                                                        {"ARCHIVE", "/srv/sales/old/"}};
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
    EXPECT_FALSE(browser.fileBrowser(chosen, info));
    EXPECT_EQ(chosen, "unchanged");
    browser.choose("/home/u/work/sub/CUSTOMER.DB");
    EXPECT_TRUE(browser.fileBrowser(chosen, info));
    EXPECT_EQ(chosen, "CUSTOMER.DB");
    EXPECT_EQ(info.alias, "WORK");
    EXPECT_EQ(info.path, "sub/");
    EXPECT_EQ(browser.calls(), 2);
    EXPECT_EQ(browser.lastRequest().FileFilters, "*.DB*");
    EXPECT_EQ(browser.lastRequest().AllowableTypes, fbAllTables);
}

} // namespace
