// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TableFormFixture.h"

#include "host/data/Session.h"
#include "host/desktop/Desktop.h"
#include "shell/FormLayout.h"

#include <QApplication>
#include <QDir>
#include <QTest>

namespace tables_tests {

using namespace host::ui;

// Builds from the inside out: aliases, session, browser and desktop come first, because the host
// is handed pointers to them, and the form comes before the host that shows it. Tables are left to
// writeTables(), which the derived fixtures call.
void TableFormFixture::SetUp() {
    host::data::Aliases aliases(tables.path());
    ASSERT_TRUE(aliases.set("SALES", sales.path()));
    session.emplace(aliases);
    // The browser knows the same aliases as the session, so a file in the `sales` folder is
    // reported under SALES and that name opens again. It must exist before the desktop takes its
    // pointer.
    browser = std::make_unique<host::system::ScriptedFileBrowser>(tables.path(), aliases.others());
    // An export pushed here ends at the start of the word processor, before anything is sent.
    programs.failWith("no word processor in these tests");
    desktop.emplace(
        host::system::Desktop::Seams{.programs = &programs, .fileBrowser = browser.get()});

    // rows() is virtual and called here, not in a constructor, so a derived fixture can swap a
    // row's object before the form is built.
    form_ = std::make_unique<tool::ExportForm>(rows());
    host = std::make_unique<host::qt::Host>(Services{.messageBoxes = &boxes,
                                                     .statusBar = &status,
                                                     .mousePointer = &pointer,
                                                     .clock = &clock,
                                                     .desktop = &*desktop,
                                                     .session = &*session});
    host->window().show();
    host->show(*form_);
    // The mouse helpers send their events to the window, so no test starts before it is on the
    // screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host->window()));
}

// The host holds pointers to the session, the desktop and the recording services, so it is ended
// here, while these members still exist.
void TableFormFixture::TearDown() {
    form_.reset();
    host.reset();
}

std::vector<LayoutRow> TableFormFixture::rows() {
    return tool::formLayout();
}

// The tests compare names, field order and record counts with these tables, so a change here has
// to be followed in their expectations.
void TableFormFixture::writeTables() {
    tables.paradox("CUSTOMER.DB", {{"NAME", "ALPHA", 20}, {"CITY", "ALPHA", 20}},
                   {{"Smith", "Rome"}, {"Jones", "Oslo"}});
    tables.paradox("ONE.DB", {{"NAME", "ALPHA", 20}}, {{"Smith"}});
    tables.paradox("EMPTY.DB", {{"NAME", "ALPHA", 20}}, {});
    // Kept and filtered types alternate: without PHOTO, SHEET and RAW the lists must show NAME,
    // CITY, NOTE and AGE, in that order.
    tables.paradox("MIXED.DB",
                   {{"NAME", "ALPHA", 20},
                    {"PHOTO", "GRAPHIC", 10},
                    {"CITY", "ALPHA", 20},
                    {"SHEET", "OLEOBJ", 10},
                    {"NOTE", "MEMO", 10},
                    {"RAW", "BINARYBLOB", 10},
                    {"AGE", "SHORT"}},
                   {{"Smith", "", "Rome", "", "likes tea", "", "42"}});
    // A valid table with records but no field to offer: the count reads "3 records" while both
    // lists stay empty.
    tables.paradox("PICTURES.DB",
                   {{"PHOTO", "GRAPHIC", 10}, {"SHEET", "OLEOBJ", 10}, {"RAW", "BINARYBLOB", 10}},
                   {{"", "", ""}, {"", "", ""}, {"", "", ""}});
    // dBASE names its types in its own way; BINARY and OLE are parts of the filtered names.
    tables.dbase("PARTS.DBF",
                 {{"PART", "CHARACTER", 10},
                  {"PICTURE", "BINARY", 10},
                  {"QTY", "NUMERIC", 5},
                  {"LINK", "OLE", 10},
                  {"NOTE", "MEMO", 10}},
                 {{"bolt", "", "12", "", "zinc"}});
    // Enough records for a count of four digits, which the form shows plainly as "1500 records".
    std::vector<fixtures::Row> many(1500, fixtures::Row{"x"});
    tables.paradox("MANY.DB", {{"NAME", "ALPHA", 4}}, many);
    // The file exists and is not empty, but its bytes are no table, so the failure comes only when
    // it is opened.
    tables.write("BROKEN.DB", std::string(4096, '\x7f'));
    sales.paradox("ORDERS.DB", {{"ORDERNO", "LONG"}, {"TOTAL", "NUMBER"}}, {{"1", "9.5"}});
    // No alias leads to this folder, so its table is reached by an absolute path.
    elsewhere.paradox("STOCK.DB", {{"ITEM", "ALPHA", 10}}, {{"nut"}, {"washer"}});
}

QWidget* TableFormFixture::widget(const std::string& name) {
    return host->viewOf(*form_)->widgetOf(object(name));
}

QLineEdit* TableFormFixture::tableEdit() {
    return host->viewOf(*form_)->editOf(tableField());
}

// Qt may have no focus widget at all; the keys then go to the form's client area, so that a hot
// key still has somewhere to arrive.
QWidget* TableFormFixture::focusWidget() {
    QWidget* focused = QApplication::focusWidget();
    return focused != nullptr ? focused : host->viewOf(*form_)->client();
}

void TableFormFixture::typeKeys(const QString& text) {
    QTest::keyClicks(focusWidget(), text);
}

void TableFormFixture::key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(focusWidget(), key, modifiers);
}

// The events go to the window and not to the widget, so Qt itself finds what lies under the
// pointer. The point is in window coordinates: a direct child at (100, 40), 80 by 20 in size, is
// hit at (139, 49).
void TableFormFixture::mouseAt(QWidget* target, Qt::MouseButton button) {
    QWindow* window = host->window().windowHandle();
    const QPoint centre = target->mapTo(&host->window(), target->rect().center());
    QTest::mouseMove(window, centre);
    QTest::mousePress(window, button, {}, centre);
    QTest::mouseRelease(window, button, {}, centre);
}

void TableFormFixture::click(const std::string& name) {
    mouseAt(widget(name), Qt::LeftButton);
}

void TableFormFixture::rightClick(const std::string& name) {
    mouseAt(widget(name), Qt::RightButton);
}

// The press gives the object the focus, but the button is let go 20 pixels above and to the left
// of its corner, so no click follows. That shows what happens on the way to a button without its
// action.
void TableFormFixture::pressWithoutClick(const std::string& name) {
    QWindow* window = host->window().windowHandle();
    QWidget* target = widget(name);
    const QPoint centre = target->mapTo(&host->window(), target->rect().center());
    const QPoint outside = target->mapTo(&host->window(), QPoint(-20, -20));
    QTest::mouseMove(window, centre);
    QTest::mousePress(window, Qt::LeftButton, {}, centre);
    QTest::mouseMove(window, outside);
    QTest::mouseRelease(window, Qt::LeftButton, {}, outside);
}

std::vector<std::string> TableFormFixture::items(const std::string& list) {
    return form_->get<List>(list).items();
}

// Title and text are joined, so one comparison covers both, in the order the boxes were shown.
std::vector<std::string> TableFormFixture::boxTexts() const {
    std::vector<std::string> texts;
    for (const ShownMessage& box : boxes.shown) {
        texts.push_back(box.title + ": " + box.text);
    }
    return texts;
}

// Keeps only the two messages of the check and the list building. Field hints and clearing texts
// drop out, so an empty result means that neither step announced itself.
std::vector<std::string> TableFormFixture::workTexts() const {
    std::vector<std::string> texts;
    for (const std::string& text : status.history) {
        if (text == "Validating table..." || text == "Please wait, building field list...") {
            texts.push_back(text);
        }
    }
    return texts;
}

// Joins the names of all visible lamps, so a comparison with one name also proves that the other
// two are dark: red and green together would give "bmpRedLightbmpGreenLight", and none gives "".
std::string TableFormFixture::lamp() {
    std::string shown;
    for (const char* name : {"bmpRedLight", "bmpGreenLight", "bmpGrayLight"}) {
        if (object(name).visible()) {
            shown += name;
        }
    }
    return shown;
}

} // namespace tables_tests
