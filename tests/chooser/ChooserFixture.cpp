#include "ChooserFixture.h"

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QListWidget>
#include <QStatusBar>
#include <QStyleHints>

namespace chooser_tests {

void ChooserFixture::SetUp() {
    host = std::make_unique<host::qt::Host>(host::ui::Services{.messageBoxes = &boxes});
    form_ = makeForm();
    host->window().show();
    view_ = &host->show(*form_);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host->window()));
}

void ChooserFixture::TearDown() {
    form_.reset();
    host.reset();
}

std::unique_ptr<host::ui::Form> ChooserFixture::makeForm() {
    return std::make_unique<tool::ExportForm>();
}

std::string ChooserFixture::statusText() const {
    return host->window().statusBar()->currentMessage().toStdString();
}

void ChooserFixture::fill(host::ui::List& list, const Items& items) {
    list.setCount(0);
    for (const std::string& item : items) {
        list.setSelection(list.count() + 1);
        list.setValue(item);
    }
    list.setSelection(1);
}

QWindow* ChooserFixture::window() {
    return host->window().windowHandle();
}

void ChooserFixture::press(QWidget* w, QPoint p) {
    QTest::mousePress(window(), Qt::LeftButton, {}, w->mapTo(&host->window(), p));
}

void ChooserFixture::release(QWidget* w, QPoint p) {
    QTest::mouseRelease(window(), Qt::LeftButton, {}, w->mapTo(&host->window(), p));
}

void ChooserFixture::moveTo(QWidget* w, QPoint p) {
    QTest::mouseMove(window(), w->mapTo(&host->window(), p));
}

void ChooserFixture::click(const std::string& name) {
    QWidget* w = widget(name);
    const QPoint c = w->rect().center();
    moveTo(w, c);
    press(w, c);
    release(w, c);
    // Kept apart from the next click, which would otherwise count as a double click.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() / 4 + 1);
}

QWidget* ChooserFixture::viewport(const std::string& listName) {
    return view_->listOf(list(listName))->viewport();
}

QPoint ChooserFixture::itemCentre(const std::string& listName, int position) {
    QListWidget* w = view_->listOf(list(listName));
    return w->visualItemRect(w->item(position - 1)).center();
}

} // namespace chooser_tests
