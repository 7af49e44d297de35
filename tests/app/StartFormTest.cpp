/*
 * Shows the form in a host within the test process and checks its one visible child window, then
 * runs the built program as a separate process and ends it.
 */
#include "app/StartForm.h"
#include "host/qt/Host.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

TEST(StartForm, OpensEmptyInAChildWindowOfTheHost) {
    host::qt::Host host;
    host.window().show();
    auto form = app::makeStartForm();
    host.show(*form);
    ASSERT_EQ(host.mdiArea().subWindowList().size(), 1);
    EXPECT_TRUE(host.mdiArea().subWindowList().front()->isVisible());
    EXPECT_TRUE(form->isOpen());
    EXPECT_EQ(form->currentPageNumber(), 1);
    EXPECT_EQ(host.window().windowTitle(), "ddexport");
}

TEST(StartForm, TheProgramRunsUntilItIsEnded) {
    const QString program = QString::fromUtf8(std::getenv("DDEXPORT_BUILD_DIR")) + "/bin/ddexport";
    QProcess process;
    process.start(program, {"-platform", "offscreen"});
    ASSERT_TRUE(process.waitForStarted(10000));
    // A wait that times out returns false, so still running after 1.5 seconds is the pass.
    EXPECT_FALSE(process.waitForFinished(1500)) << "the host window stays open";
    process.terminate();
    process.waitForFinished(5000);
}
