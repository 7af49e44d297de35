// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/SaveQueue.h"

#include <QCoreApplication>

namespace winword {

// Saves run on pool threads, and each result is posted back to the thread that owns the queue, so
// callbacks and the saved signal run there. enqueue() passes carryOut() to run() as its work.
// carryOut() uses nothing of the queue, so it can also be called directly.
SaveResult carryOut(const SaveRequest& request, const std::string& folder,
                    const std::string& fallbackFolder) {
    if (request.incomplete) {
        if (request.headerOnly) {
            SaveResult dropped;
            dropped.ok = true;
            dropped.dropped = true;
            return dropped;
        }
        return saveIncomplete(*request.image, fallbackFolder, request.baseName);
    }
    SaveResult result = saveUnderFreeName(*request.image, folder, request.baseName);
    if (!result.ok && !request.fallbackKept) {
        result =
            saveInFallback(*request.image, fallbackFolder, request.baseName, std::move(result));
    }
    return result;
}

SaveQueue::SaveQueue(std::string folder, std::string fallbackFolder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), fallbackFolder_(std::move(fallbackFolder)) {
    pool_.setMaxThreadCount(kThreads);
}

// Workers read this object's folders and post to it, so none may outlive it.
SaveQueue::~SaveQueue() {
    pool_.waitForDone();
}

void SaveQueue::enqueue(SaveRequest request) {
    run([this, request] { return carryOut(request, folder_, fallbackFolder_); },
        [this, request](const SaveResult& result) { emit saved(request, result); });
}

void SaveQueue::run(SaveWork save, SaveDone done) {
    pool_.start([this, save = std::move(save), done = std::move(done)] {
        SaveResult result = save();
        QMetaObject::invokeMethod(
            this, [done, result] { done(result); }, Qt::QueuedConnection);
    });
}

void SaveQueue::finish() {
    pool_.waitForDone();
    // The workers have only posted their results; this delivers them even when no event loop runs
    // any more.
    QCoreApplication::sendPostedEvents(this);
}

} // namespace winword
