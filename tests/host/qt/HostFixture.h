// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A host with a probe form in a real MDI window on the offscreen platform, and helpers that
// drive it with real input events through the window, as a user does.

#include "ProbeObjects.h"
#include "host/qt/Host.h"
#include "host/ui/Doubles.h"
#include "support/Painting.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using testing_support::PaintCounter;

// Builds the host, the form and its log before each test and gives tests access to objects,
// scripts and widgets by the names in the layout. Mouse helpers take points in the target widget's
// own coordinates and map them into the top-level window, so Qt itself finds the widget that gets
// the event. A subclass that extends SetUp must call this one first, since form and view are null
// until then.
class HostFixture : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<host::qt::Host>(host::ui::Services{.messageBoxes = &boxes});
        form = probe::makeForm(rows());
        probe::logInto(*form, log);
        host->window().show();
        view = &host->show(*form);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host->window()));
        form->get("fldName").moveTo();
        // Showing the form and focusing fldName may log events too; clearing here leaves a test
        // just what its own actions cause.
        log.clear();
    }
    void TearDown() override {
        // Reset by hand, the form dies while log still exists; left to the member destructors, log
        // would go first, being declared later.
        form.reset();
        host.reset();
    }
    virtual std::vector<host::ui::LayoutRow> rows() { return probe::sampleRows(); }

    host::ui::Runtime& runtime() { return host->runtime(); }
    probe::Script& script(const std::string& name) { return probe::scriptOf(*form, name); }
    host::ui::Object& object(const std::string& name) { return form->get(name); }
    QWidget* widget(const std::string& name) { return view->widgetOf(object(name)); }
    QListWidget* listWidget() { return view->listOf(form->get<host::ui::List>("lstItems")); }
    QWindow* window() { return host->window().windowHandle(); }
    QPoint inWindow(QWidget* w, QPoint p) { return w->mapTo(&host->window(), p); }

    void press(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mousePress(window(), b, {}, inWindow(w, p));
    }
    void release(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseRelease(window(), b, {}, inWindow(w, p));
    }
    void moveTo(QWidget* w, QPoint p) { QTest::mouseMove(window(), inWindow(w, p)); }
    void click(QWidget* w) {
        const QPoint c = w->rect().center();
        // The pointer moves first, as a user's does, so the object is entered before it is
        // pressed.
        moveTo(w, c);
        press(w, c);
        release(w, c);
    }
    // Rows count from 0 and the point is in viewport coordinates, so use it with
    // listWidget()->viewport().
    QPoint itemCentre(int row) {
        return listWidget()->visualItemRect(listWidget()->item(row)).center();
    }
    void fillList(std::initializer_list<const char*> items) {
        auto& list = form->get<host::ui::List>("lstItems");
        list.setCount(0);
        for (const char* item : items) {
            // Selecting one past the end and setting a value appends: with two items, position 3
            // becomes the third.
            list.setSelection(list.count() + 1);
            list.setValue(item);
        }
        list.setSelection(1);
    }
    // Keys go to the widget that has the keyboard focus, as the window system sends them.
    void key(Qt::Key k, Qt::KeyboardModifiers m = {}) {
        QWidget* target =
            QApplication::focusWidget() ? QApplication::focusWidget() : view->client();
        QTest::keyClick(target, k, m);
    }
    void type(const QString& text) {
        QWidget* target =
            QApplication::focusWidget() ? QApplication::focusWidget() : view->client();
        QTest::keyClicks(target, text);
    }

    // Declared before host, so it outlives the host that holds a pointer to it.
    host::ui::RecordingMessageBoxes boxes;
    std::unique_ptr<host::qt::Host> host;
    std::unique_ptr<probe::ProbeForm> form;
    host::qt::FormView* view = nullptr;
    probe::Log log;
};
