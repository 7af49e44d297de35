// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

namespace winword {

// Tells a winword without a window, run for a script, when to end: once `nothingLeft` holds
// (every document saved, no connection open) and no activity has come for `quiet`.
class IdleExit : public QObject {
    Q_OBJECT

public:
    IdleExit(std::chrono::milliseconds quiet, std::function<bool()> nothingLeft,
             QObject* parent = nullptr);

    // A connection, a conversation's end or a save: the quiet time starts again.
    void activity();

signals:
    void idle();

private:
    void check();

    QTimer timer_;
    std::function<bool()> nothingLeft_;
};

} // namespace winword
