// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/IdleExit.h"

namespace winword {

IdleExit::IdleExit(std::chrono::milliseconds quiet, std::function<bool()> nothingLeft,
                   QObject* parent)
    : QObject(parent), nothingLeft_(std::move(nothingLeft)) {
    timer_.setSingleShot(true);
    timer_.setInterval(quiet);
    connect(&timer_, &QTimer::timeout, this, &IdleExit::check);
    timer_.start();
}

void IdleExit::activity() {
    timer_.start();
}

void IdleExit::check() {
    if (nothingLeft_()) {
        emit idle();
    } else {
        // Still busy (a conversation open, a save under way): wait another quiet time.
        timer_.start();
    }
}

} // namespace winword
