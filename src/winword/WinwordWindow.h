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

    // Refreshes soon; many changes in a row cost one refresh.
    void scheduleRefresh();
    void addSaved(const QString& path);
    void addProblem(const QString& text);

private:
    void refresh();

    const WordProcessor& processor_;
    QLabel* documentName_;
    QPlainTextEdit* documentText_;
    QListWidget* files_;
    QTimer refreshTimer_;
};

} // namespace winword
