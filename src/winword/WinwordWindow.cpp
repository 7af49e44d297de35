// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/WinwordWindow.h"

#include "winword/Preview.h"
#include "winword/WordProcessor.h"

#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace winword {
namespace {
// Shows a read-only preview of the processor's active document above a list of file paths and
// problems. The preview is pulled: refresh() reads title, name and text from the processor, which
// is held by reference and so must outlive the window. scheduleRefresh() reaches refresh() through
// a single-shot timer, while addSaved() and addProblem() append to the list at once. showAside()
// picks a position before the window is shown, and showEvent() corrects it from the frame geometry
// known by then.
constexpr std::size_t kPreviewLines = 200;
constexpr int kRefreshDelayMs = 150;
} // namespace

WinwordWindow::WinwordWindow(const WordProcessor& processor, QWidget* parent)
    : QWidget(parent), processor_(processor), documentName_(new QLabel(this)),
      documentText_(new QPlainTextEdit(this)), files_(new QListWidget(this)) {
    documentText_->setReadOnly(true);
    documentText_->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(documentName_);
    layout->addWidget(documentText_, 3);
    layout->addWidget(new QLabel(tr("Saved files:"), this));
    layout->addWidget(files_, 1);
    resize(560, 420);
    refreshTimer_.setSingleShot(true);
    refreshTimer_.setInterval(kRefreshDelayMs);
    connect(&refreshTimer_, &QTimer::timeout, this, &WinwordWindow::refresh);
    // Fills the window at once; later refreshes come only through the timer.
    refresh();
}

void WinwordWindow::showAside() {
    // Must be set before show(), which is when Qt reads it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Before the window system gives the frame, room for a usual one is kept.
        constexpr int kFrameRoom = 40;
        const QRect available = screen->availableGeometry();
        resize(size().boundedTo(available.size() - QSize(kFrameRoom, kFrameRoom)));
        // QRect::right() is left + width - 1, hence the + 1: on an area 1920 wide starting at 0, a
        // window 560 wide goes to 1919 + 1 - 560 - 40 = 1320.
        move(available.right() + 1 - width() - kFrameRoom,
             available.bottom() + 1 - height() - kFrameRoom);
    }
    show();
}

void WinwordWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (const QScreen* shownOn = screen()) {
        keepInside(shownOn->availableGeometry());
    }
}

void WinwordWindow::keepInside(const QRect& available) {
    const QRect frame = frameGeometry();
    QPoint to = frame.topLeft();
    // std::clamp needs its upper bound not below the lower one. For a frame larger than the area,
    // std::max makes both bounds equal, so the window sticks to the left and top edges and its
    // title stays in reach.
    to.setX(std::clamp(to.x(), available.left(),
                       std::max(available.left(), available.right() + 1 - frame.width())));
    to.setY(std::clamp(to.y(), available.top(),
                       std::max(available.top(), available.bottom() + 1 - frame.height())));
    if (to != frame.topLeft()) {
        move(to);
    }
}

void WinwordWindow::scheduleRefresh() {
    // A running timer is not started again: under a steady stream of changes that would put the
    // refresh off for as long as the stream lasts.
    if (!refreshTimer_.isActive()) {
        refreshTimer_.start();
    }
}

void WinwordWindow::addSaved(const QString& path) {
    files_->addItem(path);
}

void WinwordWindow::addProblem(const QString& text) {
    // Passing the list to the constructor both appends the item and makes the list its owner.
    auto* item = new QListWidgetItem(text, files_);
    item->setForeground(Qt::red);
}

void WinwordWindow::refresh() {
    const QString title = QString::fromStdString(processor_.windowTitle());
    setWindowTitle(title);
    const Document* document = processor_.activeDocument();
    if (document == nullptr) {
        documentName_->setText(tr("No document"));
        documentText_->clear();
        return;
    }
    documentName_->setText(QString::fromStdString(document->name()));
    documentText_->setPlainText(QString::fromUtf8(previewText(document->content(), kPreviewLines)));
}

} // namespace winword
