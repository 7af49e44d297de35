// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Real input: keys and clicks that xdotool makes the X server send, while a handler pauses.
#include "InputDuringYield.h"

#include <QProcess>

namespace {

class RealInputDuringYield : public InputDuringYield {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under an X server";
        InputDuringYield::SetUp();
        host->window().activateWindow();
        QTRY_VERIFY(host->window().isActiveWindow());
    }
    // Waits for xdotool, so that the X server has sent every event before the pause begins.
    void sendKeyAndClick(QPoint, QPoint onScreen) override {
        const int status =
            QProcess::execute("xdotool", {"key", "x", "mousemove", QString::number(onScreen.x()),
                                          QString::number(onScreen.y()), "click", "1"});
        ASSERT_EQ(status, 0);
    }
};

TEST_F(RealInputDuringYield, WaitsUntilTheHandlerReturnsAndComesInOrder) {
    pushAndWaitForTheInput();
    expectTheInputAfterTheHandlerInOrder();
}

} // namespace
