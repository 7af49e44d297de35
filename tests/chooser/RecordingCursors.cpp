// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for libcursors.so that records every shape asked for. Like the real library it
// sets the application's override cursor, so the host's arrow can be seen to replace it.
#include <QCursor>
#include <QGuiApplication>
#include <cstdint>
#include <vector>

namespace {

std::vector<uint16_t>& calls() {
    static std::vector<uint16_t> shapes;
    return shapes;
}

} // namespace

extern "C" __attribute__((visibility("default"))) uint16_t Cursor(uint16_t shape) {
    calls().push_back(shape);
    const QCursor cursor(shape == 3 ? Qt::DragCopyCursor : Qt::ClosedHandCursor);
    if (QGuiApplication::overrideCursor() != nullptr) {
        QGuiApplication::changeOverrideCursor(cursor);
    } else {
        QGuiApplication::setOverrideCursor(cursor);
    }
    return shape;
}

extern "C" __attribute__((visibility("default"))) int CursorCallCount() {
    return static_cast<int>(calls().size());
}

extern "C" __attribute__((visibility("default"))) uint16_t CursorCallAt(int index) {
    return calls().at(static_cast<std::size_t>(index));
}
