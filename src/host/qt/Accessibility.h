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

class TextWidget;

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

// A text's words as assistive technology reads them.
QString readableWords(const TextWidget& text);
// Tells assistive technology that a text's words may have changed from `before`, and so the
// value of a box that shows them.
void textChanged(TextWidget* text, const QString& before);

// A widget of `window` that is never drawn: assistive technology sees it as a notification,
// which a screen reader speaks when it shows.
QWidget* makeNotice(QWidget* window);
// Shows the notice (anew) with `words`.
void showNotice(QWidget* notice, const QString& words);

// Lets the boxes marked above answer as progress bars and every object its identifier; once
// per process.
void installAccessibility();

} // namespace host::qt
