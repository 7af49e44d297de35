// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Real input: keys and clicks that xdotool makes the X server send, while a handler pauses.
#include "InputDuringYield.h"
#include "support/Within.h"

#include <QProcess>

using namespace std::chrono_literals;

namespace {

class RealInputDuringYield : public InputDuringYield {
protected:
    void SetUp() override {
        // Run whole on another platform (as every test program is once), there is nothing to test.
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server: ctest runs it under xvfb-run";
        onX = true;
        InputDuringYield::SetUp();
        host->window().activateWindow();
        ASSERT_TRUE(test_support::within(5s, [&] { return host->window().isActiveWindow(); }));
    }
    void TearDown() override {
        if (onX)
            InputDuringYield::TearDown();
    }
    // Waits for xdotool, so that the X server has sent every event before the pause begins.
    void sendKeyAndClick(QPoint, QPoint onScreen) override {
        const int status =
            QProcess::execute("xdotool", {"key", "x", "mousemove", QString::number(onScreen.x()),
                                          QString::number(onScreen.y()), "click", "1"});
        ASSERT_EQ(status, 0);
    }

    bool onX = false;
};

TEST_F(RealInputDuringYield, WaitsUntilTheHandlerReturnsAndComesInOrder) {
    pushAndWaitForTheInput();
    expectTheInputAfterTheHandlerInOrder();
}

} // namespace
