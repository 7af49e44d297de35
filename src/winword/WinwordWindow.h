// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;
class QListWidget;
class QPlainTextEdit;

namespace winword {

class WordProcessor;

// The small window shown when there is a display: the active document and the files saved.
class WinwordWindow : public QWidget {
    Q_OBJECT

public:
    explicit WinwordWindow(const WordProcessor& processor, QWidget* parent = nullptr);

    // Shows the window in the bottom right corner of its screen's available area, frame and
    // title included, without taking the keyboard from the window the user works in (the one
    // that started winword): nothing brings it to the front but the user.
    void showAside();

    // Refreshes soon; many changes in a row cost one refresh.
    void scheduleRefresh();
    void addSaved(const QString& path);
    void addProblem(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    // Moves the window, frame included, inside the available area.
    void keepInside(const QRect& available);

    const WordProcessor& processor_;
    QLabel* documentName_;
    QPlainTextEdit* documentText_;
    QListWidget* files_;
    QTimer refreshTimer_;
};

} // namespace winword
