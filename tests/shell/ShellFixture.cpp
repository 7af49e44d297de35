// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellFixture.h"

#include <QApplication>

namespace shell_tests {

// Sends test keys to the widget with Qt's focus, or to the form view's client area when no widget
// has it, and finds the widget behind a form object.
QWidget* ShellFixture::keyboardWidget() {
    QWidget* target = QApplication::focusWidget();
    return target != nullptr ? target : host->viewOf(form())->client();
}

void ShellFixture::key(Qt::Key k, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(keyboardWidget(), k, modifiers);
}

// The target is looked up once, so the whole text goes to it even if the focus moves midway.
void ShellFixture::type(const QString& text) {
    QTest::keyClicks(keyboardWidget(), text);
}

QWidget* ShellFixture::widgetOf(const host::ui::Object& object) {
    return host->viewOf(form())->widgetOf(object);
}

} // namespace shell_tests
