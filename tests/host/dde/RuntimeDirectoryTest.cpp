// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/dde/RuntimeDirectory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host::dde {
namespace {

// Checks where the service sockets live and that their directory is accepted only when it is a
// real directory closed to everyone but its owner. The fixture points XDG_RUNTIME_DIR at a fresh
// temporary folder before each test, so the functions work on a dde directory that the test can
// create, open up or replace with a link. The fallback test changes that variable itself and
// therefore does without the fixture.
class RuntimeDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()).constData(), 1);
    }
    std::string ddePath() const { return (runtime.path() + "/dde").toStdString(); }

    QTemporaryDir runtime;
};

TEST_F(RuntimeDirectoryTest, IsCreatedPrivateUnderTheRuntimeFolder) {
    ::umask(022);
    std::string error;
    const auto path = trustedRuntimeDirectory(CreateMode::CreateIfMissing, &error);
    ASSERT_TRUE(path) << error;
    EXPECT_EQ(*path, ddePath());
    struct stat info {};
    ASSERT_EQ(::stat(path->c_str(), &info), 0);
    // Under the umask of 022 a directory made with mode 0777 would end up as 0755, so 0700 shows
    // that the mode was asked for explicitly.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(RuntimeDirectoryTest, MissingDirectoryIsNotCreatedForAClient) {
    EXPECT_FALSE(trustedRuntimeDirectory(CreateMode::MustExist));
    EXPECT_FALSE(QDir(runtime.path() + "/dde").exists());
}

TEST_F(RuntimeDirectoryTest, DirectoryOthersCanEnterIsRefused) {
    ASSERT_EQ(::mkdir(ddePath().c_str(), 0700), 0);
    // Each mode adds some right for the group or for others. 0701 adds a single bit, and that is
    // enough for a refusal.
    for (mode_t mode : {0711, 0755, 0770, 0701}) {
        ASSERT_EQ(::chmod(ddePath().c_str(), mode), 0);
        std::string error;
        // CreateIfMissing does not repair a directory that exists with the wrong mode. It fails,
        // and the message names the mode needed.
        EXPECT_FALSE(trustedRuntimeDirectory(CreateMode::CreateIfMissing, &error)) << mode;
        EXPECT_NE(error.find("0700"), std::string::npos) << error;
        EXPECT_FALSE(socketPath("WINWORD", CreateMode::MustExist));
    }
}

TEST_F(RuntimeDirectoryTest, SymbolicLinkIsRefused) {
    QTemporaryDir elsewhere;
    // The link leads to a real directory, so a check that followed it would find nothing wrong.
    // The link itself has to be examined.
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere.path()).constData(), ddePath().c_str()), 0);
    std::string error;
    EXPECT_FALSE(trustedRuntimeDirectory(CreateMode::CreateIfMissing, &error));
    EXPECT_NE(error.find("not a directory"), std::string::npos) << error;
}

TEST(RuntimeDirectory, WithoutARuntimeFolderFallsBackToTmp) {
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(runtimeDirectoryPath(), "/tmp/dde-" + std::to_string(::geteuid()));
    ::setenv("XDG_RUNTIME_DIR", "relative/path", 1);
    // A relative path counts as no path at all and gives the same fallback as an unset variable.
    EXPECT_EQ(runtimeDirectoryPath(), "/tmp/dde-" + std::to_string(::geteuid()));
}

TEST_F(RuntimeDirectoryTest, SocketIsNamedAfterTheServiceInUpperCase) {
    const auto path = socketPath("WinWord", CreateMode::CreateIfMissing);
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, ddePath() + "/WINWORD");
}

TEST(ServiceName, OnlyPlainNamesAreValid) {
    for (const char* good : {"WINWORD", "winword", "Excel_97", "my-server", "A"}) {
        EXPECT_TRUE(isValidServiceName(good)) << good;
    }
    // The name becomes a file name in the runtime directory, so separators and dots must not pass,
    // nor blanks, line ends or bytes outside ASCII.
    for (const char* bad :
         {"", "../WINWORD", "WIN/WORD", ".", "WIN WORD", "WINWORD\n", "Z\xC3\xBCrich"}) {
        EXPECT_FALSE(isValidServiceName(bad)) << bad;
    }
    // Every letter is valid here, so only the length can be the reason.
    EXPECT_FALSE(isValidServiceName(std::string(65, 'A')));
}

} // namespace
} // namespace host::dde
