// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChooserFixture.h"

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QLibrary>
#include <QListWidget>
#include <QStatusBar>

namespace chooser_tests {

void ChooserFixture::SetUp() {
    host = std::make_unique<host::qt::Host>(
        host::ui::Services{.messageBoxes = &boxes, .clock = &clock, .desktop = &desktop});
    form_ = makeForm();
    host->window().show();
    view_ = &host->show(*form_);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host->window()));
    // Away from every object: Qt drops a move to where the mouse already is, so a test's first
    // move onto an object must start elsewhere.
    QTest::mouseMove(window(), QPoint(1, 1));
    // The library keeps its record for the whole program: this test reads only its own calls.
    shapesBefore_ = static_cast<int>(pointerShapes().size());
}

void ChooserFixture::TearDown() {
    form_.reset();
    host.reset();
    while (QGuiApplication::overrideCursor() != nullptr) {
        QGuiApplication::restoreOverrideCursor();
    }
}

std::vector<uint16_t> ChooserFixture::pointerShapes() {
    // The same file the host loaded, so the same library and its record.
    QLibrary library(QString(DDEXPORT_POINTER_DOUBLE_DIR) + "/libcursors.so");
    auto count = reinterpret_cast<int (*)()>(library.resolve("CursorCallCount"));
    auto at = reinterpret_cast<uint16_t (*)(int)>(library.resolve("CursorCallAt"));
    std::vector<uint16_t> shapes;
    if (count != nullptr && at != nullptr) {
        for (int i = shapesBefore_; i < count(); ++i) {
            shapes.push_back(at(i));
        }
    }
    return shapes;
}

std::unique_ptr<host::ui::Form> ChooserFixture::makeForm() {
    return std::make_unique<tool::ExportForm>();
}

std::string ChooserFixture::statusText() const {
    return host->window().statusBar()->currentMessage().toStdString();
}

void ChooserFixture::fill(host::ui::List& list, const Items& items) {
    list.setCount(0);
    for (const std::string& item : items) {
        list.setSelection(list.count() + 1);
        list.setValue(item);
    }
    list.setSelection(1);
}

QWindow* ChooserFixture::window() {
    return host->window().windowHandle();
}

void ChooserFixture::press(QWidget* w, QPoint p) {
    QTest::mousePress(window(), Qt::LeftButton, {}, w->mapTo(&host->window(), p));
}

void ChooserFixture::release(QWidget* w, QPoint p) {
    QTest::mouseRelease(window(), Qt::LeftButton, {}, w->mapTo(&host->window(), p));
}

void ChooserFixture::moveTo(QWidget* w, QPoint p) {
    QTest::mouseMove(window(), w->mapTo(&host->window(), p));
}

void ChooserFixture::click(const std::string& name) {
    QWidget* w = widget(name);
    const QPoint c = w->rect().center();
    moveTo(w, c);
    press(w, c);
    release(w, c);
}

QWidget* ChooserFixture::viewport(const std::string& listName) {
    return view_->listOf(list(listName))->viewport();
}

QPoint ChooserFixture::itemCentre(const std::string& listName, int position) {
    QListWidget* w = view_->listOf(list(listName));
    return w->visualItemRect(w->item(position - 1)).center();
}

} // namespace chooser_tests
