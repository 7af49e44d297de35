// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The export form in a real host window, driven by real keys and mouse moves through the window.

#include "ChooserFixture.h"
#include "shell/ExportForm.h"

#include <string>

namespace shell_tests {

class ShellFixture : public chooser_tests::ChooserFixture {
protected:
    tool::ExportForm& exportForm() { return static_cast<tool::ExportForm&>(form()); }
    int page() { return form().currentPageNumber(); }
    std::string focused() {
        return form().focused() != nullptr ? form().focused()->name() : std::string();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {});
    void type(const QString& text);
    void alt(Qt::Key k, Qt::KeyboardModifiers more = {}) { key(k, Qt::AltModifier | more); }
    // The mouse onto the centre of an object.
    void hover(const std::string& name) { moveTo(widget(name), widget(name)->rect().center()); }
    QWidget* widgetOf(const host::ui::Object& object);

private:
    // The widget that has the keyboard focus: keys go there, as the window system sends them.
    QWidget* keyboardWidget();
};

} // namespace shell_tests
