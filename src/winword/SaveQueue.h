// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "winword/DocumentEngine.h"
#include "winword/DocumentSaver.h"
#include "winword/WordProcessor.h"

#include <QObject>
#include <QThreadPool>

namespace winword {

// Carries out the save of `request`: a whole document in `folder` (in `fallbackFolder` when that
// fails, unless this state has its copy there already); an incomplete one in `fallbackFolder`
// only, or dropped when it holds only its header.
SaveResult carryOut(const SaveRequest& request, const std::string& folder,
                    const std::string& fallbackFolder);

// Runs every save on a worker thread, each on one of its own (up to kThreads at once), so that
// a long save never keeps the server from answering, nor another document's save from
// starting. Results come back on the thread that owns the queue.
class SaveQueue : public QObject, public SaveRunner {
    Q_OBJECT

public:
    static constexpr int kThreads = 8;

    // A save that fails in `folder` goes to `fallbackFolder` (when not empty) instead.
    SaveQueue(std::string folder, std::string fallbackFolder, QObject* parent = nullptr);
    ~SaveQueue() override;

    // The save of a document whose conversation has ended; `saved` tells how it went.
    void enqueue(SaveRequest request);
    // A save that a statement asked for.
    void run(SaveWork save, SaveDone done) override;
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
