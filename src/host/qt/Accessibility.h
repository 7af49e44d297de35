// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What assistive technology reads of a form's objects: names without the hot-key mark, the
// object's host name as the widget's name and accessible identifier, and the value of a gauge.

#include "host/ui/Object.h"

#include <QString>
#include <functional>

class QLineEdit;
class QWidget;

namespace host::qt {

// The caption inside the object, else its label, else a text's own words.
QString accessibleNameOf(const host::ui::Object& object);
// A labelled text's words (a progress text under its label); "" for the others.
QString accessibleDescriptionOf(const host::ui::Object& object);

// Marks a box that shows a value: the number that `text` begins with ("34%" reads 34).
void showsValueOf(QWidget* box, QWidget* text);

// Lets assistive technology press the object a widget shows, as a click on it does, and read
// its hot key ("Alt+X") as the key of that action.
void pressesThroughHost(QWidget* widget, std::function<void()> press,
                        std::function<QString()> keyBinding);
// Names an edit by its field's caption: a label whose buddy the edit is (labelled-by).
void labelEdit(QLineEdit* edit, const QString& name);

// Lets the boxes marked above answer as progress bars and every object its identifier; once
// per process.
void installAccessibility();

} // namespace host::qt
