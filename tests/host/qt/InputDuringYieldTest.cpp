// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "InputDuringYield.h"

#include "support/Within.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

using namespace std::chrono_literals;

namespace {

// Input that Qt or a program posts straight to the widgets, past the window system's queue.
class PostedInputDuringYield : public InputDuringYield {
protected:
    void sendKeyAndClick(QPoint inViewport, QPoint onScreen) override {
        // A posted event goes to the receiver it names, with no look at focus or position, so the
        // key must name the field's edit widget and the click the list's viewport.
        QWidget* edit = view->editOf(form->get<host::ui::Field>("fldName"));
        // The event queue takes ownership of a posted event and deletes it after delivery, hence
        // the bare new.
        QCoreApplication::postEvent(
            edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
        QCoreApplication::postEvent(
            edit, new QKeyEvent(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, "x"));
        QWidget* viewport = listWidget()->viewport();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // The held buttons describe the state after the event: left for the press, none for
            // the release.
            const Qt::MouseButtons held =
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QCoreApplication::postEvent(
                viewport,
                new QMouseEvent(type, inViewport, onScreen, Qt::LeftButton, held, Qt::NoModifier));
        }
    }
};

TEST_F(PostedInputDuringYield, WaitsUntilTheHandlerReturnsAndComesInOrder) {
    pushAndWaitForTheInput();
    expectTheInputAfterTheHandlerInOrder();
}

TEST_F(PostedInputDuringYield, ACloseRequestWaitsForTheHandler) {
    bool openAfterPause = false;
    script("btnGo").on[probe::EventKind::PushButton] = [&](host::ui::Object& self, probe::Event&) {
        // Queued, the close runs in the event loop of the sleep below, while the handler is still
        // active; a direct call would come before the pause.
        QMetaObject::invokeMethod(view->window(), &QWidget::close, Qt::QueuedConnection);
        self.sleep(50);
        openAfterPause = form->isOpen();
    };
    object("btnGo").mouseClick();
    EXPECT_TRUE(openAfterPause);
    // The request is put off, not dropped: the form closes once the handler is done.
    EXPECT_TRUE(test_support::within(5s, [&] { return form->isClosed(); }));
}

} // namespace
