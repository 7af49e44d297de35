// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/SaveQueue.h"

#include <QCoreApplication>

namespace winword {

SaveQueue::SaveQueue(std::string folder, std::string fallbackFolder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), fallbackFolder_(std::move(fallbackFolder)) {
    pool_.setMaxThreadCount(kThreads);
}

SaveQueue::~SaveQueue() {
    pool_.waitForDone();
}

void SaveQueue::enqueue(SaveRequest request) {
    run(
        [this, request] {
            SaveResult result = saveUnderFreeName(*request.image, folder_, request.baseName);
            if (!result.ok) {
                result = saveInFallback(*request.image, fallbackFolder_, request.baseName,
                                        std::move(result));
            }
            return result;
        },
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
    QCoreApplication::sendPostedEvents(this);
}

} // namespace winword
