// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/SaveQueue.h"

#include <QCoreApplication>

namespace winword {

SaveQueue::SaveQueue(std::string folder, std::string fallbackFolder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), fallbackFolder_(std::move(fallbackFolder)) {
    pool_.setMaxThreadCount(1);
    // The worker lives as long as the queue: saves at any time never pay for a new thread.
    pool_.setExpiryTimeout(-1);
}

SaveQueue::~SaveQueue() {
    pool_.waitForDone();
}

void SaveQueue::enqueue(SaveRequest request) {
    pool_.start([this, request = std::move(request)] {
        SaveResult result = saveUnderFreeName(*request.image, folder_, request.baseName);
        if (!result.ok) {
            result = saveInFallback(*request.image, fallbackFolder_, request.baseName,
                                    std::move(result));
        }
        QMetaObject::invokeMethod(
            this, [this, request, result] { emit saved(request, result); }, Qt::QueuedConnection);
    });
}

void SaveQueue::finish() {
    pool_.waitForDone();
    QCoreApplication::sendPostedEvents(this);
}

} // namespace winword
