// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// libcursors.so: the pointer shapes of the field chooser's drag and drop.
#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <cstdint>

namespace {

constexpr uint16_t dropOk = 3;
constexpr uint16_t moveItem = 4;

// A white document with a folded corner: the item being carried.
QCursor documentCursor() {
    QPixmap image(32, 32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPolygon page(
        {QPoint(6, 2), QPoint(20, 2), QPoint(26, 8), QPoint(26, 29), QPoint(6, 29)});
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawPolygon(page);
    painter.drawPolyline(QPolygon({QPoint(20, 2), QPoint(20, 8), QPoint(26, 8)}));
    for (int y = 13; y <= 25; y += 4) {
        painter.drawLine(10, y, 22, y);
    }
    painter.end();
    return QCursor(image, 6, 2);
}

void show(const QCursor& cursor) {
    // The shape holds until the next change: one override, changed in place.
    if (QGuiApplication::overrideCursor() != nullptr) {
        QGuiApplication::changeOverrideCursor(cursor);
    } else {
        QGuiApplication::setOverrideCursor(cursor);
    }
}

} // namespace

// Sets the pointer to shape 3 (DropOk) or 4 (MoveItem); gives the shape set, 0 for an unknown
// shape or when no application runs.
extern "C" __attribute__((visibility("default"))) uint16_t Cursor(uint16_t shape) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return 0;
    }
    switch (shape) {
    case dropOk:
        show(QCursor(Qt::DragCopyCursor));
        return shape;
    case moveItem:
        show(documentCursor());
        return shape;
    default:
        return 0;
    }
}
