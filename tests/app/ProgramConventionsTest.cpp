// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a script writer meets first: help, version and mistakes answered without a display,
// and a standard error that holds only the export's own lines.

#include "ProgramRun.h"
#include "export/ExportFixture.h"
#include "support/CaseNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utility>

namespace {

using app_tests::EnvironmentChanges;
using app_tests::ProgramRun;
using app_tests::runProgram;

// No display at all, and a platform plugin that does not exist: a program that started Qt's
// platform would abort.
const EnvironmentChanges noDisplay = {{"DISPLAY", std::nullopt},
                                      {"WAYLAND_DISPLAY", std::nullopt},
                                      {"QT_QPA_PLATFORM", "no-such-platform"}};

struct ProgramCase {
    const char* name;
    const char* program;
    QStringList arguments;
    EnvironmentChanges environment;
    int status;
    QString out;     // what standard output starts with
    QStringList err; // what standard error holds, each somewhere
};

class WithoutADisplay : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(WithoutADisplay, ProgramsAnswerTheirCommandLine) {
    const ProgramCase& c = GetParam();
    const ProgramRun run = runProgram(c.program, c.arguments, c.environment);
    EXPECT_EQ(run.status, c.status) << run.err.toStdString();
    if (c.out.isEmpty()) {
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    } else {
        EXPECT_TRUE(run.out.startsWith(c.out)) << run.out.toStdString();
    }
    for (const QString& part : c.err) {
        EXPECT_TRUE(run.err.contains(part)) << run.err.toStdString();
    }
    if (c.err.isEmpty()) {
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
}

const EnvironmentChanges nothingAtAll = {{"DISPLAY", std::nullopt},
                                         {"WAYLAND_DISPLAY", std::nullopt},
                                         {"QT_QPA_PLATFORM", std::nullopt}};

INSTANTIATE_TEST_SUITE_P(
    Cases, WithoutADisplay,
    ::testing::Values(
        ProgramCase{"DdexportHelp", "ddexport", {"--help"}, noDisplay, 0, "usage: ddexport", {}},
        ProgramCase{"DdexportShortHelp", "ddexport", {"-h"}, noDisplay, 0, "usage: ddexport", {}},
        ProgramCase{"DdexportVersion", "ddexport", {"--version"}, noDisplay, 0, "ddexport 0.", {}},
        ProgramCase{"DdexportBadOption",
                    "ddexport",
                    {"export", "T", "--colour=red"},
                    noDisplay,
                    2,
                    "",
                    {"Unknown option 'colour'", "usage: ddexport"}},
        ProgramCase{"DdexportFormWithoutDisplay",
                    "ddexport",
                    {},
                    nothingAtAll,
                    2,
                    "",
                    {"no display", "ddexport export TABLE"}},
        ProgramCase{"WinwordHelp", "winword", {"--help"}, noDisplay, 0, "usage: winword", {}},
        ProgramCase{
            "WinwordVersion", "winword", {"--version"}, noDisplay, 0, "winword (ddexport) 0.", {}},
        ProgramCase{"WinwordBadOption",
                    "winword",
                    {"--save-dir"},
                    noDisplay,
                    2,
                    "",
                    {"Missing value after '--save-dir'", "usage: winword"}}),
    test_support::ByName());

// As GNU programs print it: the name and version on the first line, a program of a larger
// package names the package, then the copyright holder and the licence.
TEST(Version, NamesTheCopyrightHolderAndTheLicence) {
    for (const auto& [program, first] :
         {std::pair{"ddexport", "ddexport "}, std::pair{"winword", "winword (ddexport) "}}) {
        const ProgramRun run = runProgram(program, {"--version"}, noDisplay);
        ASSERT_EQ(run.status, 0) << program;
        const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 5) << run.out.toStdString();
        EXPECT_TRUE(lines[0].startsWith(first)) << lines[0].toStdString();
        EXPECT_EQ(lines[1], "Copyright (C) 2026 the ddexport developers");
        EXPECT_TRUE(lines[2].startsWith("License GPLv3+: GNU GPL version 3 or later"))
            << lines[2].toStdString();
    }
}

// The setting of the word processor is read as the alias file is: a FIFO in its place would
// hold the start until someone writes to it, so it is refused at once and named.
TEST(WordProcessorSetting, ThatIsNoRegularFileIsRefusedAtOnce) {
    const QTemporaryDir config;
    ASSERT_TRUE(QDir(config.path()).mkpath("ddexport"));
    const QString setting = config.filePath("ddexport/word-processor");
    ASSERT_EQ(::mkfifo(QFile::encodeName(setting).constData(), 0600), 0);
    const ProgramRun run =
        runProgram("ddexport", {"export", "PEOPLE"}, {{"XDG_CONFIG_HOME", config.path()}});
    EXPECT_EQ(run.status, 2) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(setting + ": a FIFO, not a regular file"))
        << run.err.toStdString();
}

class ExportStandardError : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(outDir.isValid());
        tables.paradox("PEOPLE.DB", {{"NAME", "ALPHA", 20}}, {{"Smith"}, {"Jones"}});
    }
    QString work() const { return QString::fromStdString(tables.path()); }

    fixtures::TableDir tables;
    QTemporaryDir outDir;
};

TEST_F(ExportStandardError, HoldsNothingButTheExportsOwnLinesOnAPlatformTheCallerChose) {
    testing_support::RunningWinword winword; // its socket folder is this test's
    ASSERT_TRUE(winword.start());
    const QString out = outDir.filePath("people.docx");
    const ProgramRun run =
        runProgram("ddexport", {"export", "PEOPLE", "--work", work(), "--out", out},
                   {{"QT_QPA_PLATFORM", "offscreen"}});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err.toStdString(), "");
    EXPECT_EQ(run.out.trimmed(), out);
}

TEST_F(ExportStandardError, SaysNothingOfAMissingRuntimeDirectory) {
    // The table is refused before any conversation, so no socket folder is looked for; what
    // the run says must not depend on XDG_RUNTIME_DIR.
    const QStringList arguments{"export", "NOSUCH", "--work", work()};
    const ProgramRun withFolder =
        runProgram("ddexport", arguments, {{"XDG_RUNTIME_DIR", outDir.path()}});
    ASSERT_EQ(withFolder.status, 2);
    ASSERT_TRUE(withFolder.err.contains("NOSUCH")) << withFolder.err.toStdString();
    for (const std::optional<QString>& platform :
         {std::optional<QString>(), std::optional<QString>("offscreen")}) {
        const ProgramRun run =
            runProgram("ddexport", arguments,
                       {{"XDG_RUNTIME_DIR", std::nullopt}, {"QT_QPA_PLATFORM", platform}});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.toStdString(), withFolder.err.toStdString());
    }
}

} // namespace
