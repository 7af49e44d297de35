// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "winword/DocumentSaver.h"
#include "winword/WordProcessor.h"

#include <QObject>
#include <QThreadPool>

namespace winword {

// Saves documents one after another on a worker thread, so that a long save never keeps the
// server from answering. Results come back on the thread that owns the queue.
class SaveQueue : public QObject {
    Q_OBJECT

public:
    // A save that fails in `folder` goes to `fallbackFolder` (when not empty) instead.
    SaveQueue(std::string folder, std::string fallbackFolder, QObject* parent = nullptr);
    ~SaveQueue() override;

    void enqueue(SaveRequest request);
    // Waits for every queued save and delivers its result before returning.
    void finish();

signals:
    void saved(winword::SaveRequest request, winword::SaveResult result);

private:
    std::string folder_;
    std::string fallbackFolder_;
    QThreadPool pool_;
};

} // namespace winword
