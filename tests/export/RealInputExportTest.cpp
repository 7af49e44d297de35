// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The export form driven by real X input (xdotool) under Xvfb, as fast as a user who does not
// wait for the form: a name typed or browsed and Export pushed at once, by a click or by Alt+X.
// A real winword makes the document, which pandoc reads back.

#include "ExportFixture.h"
#include "host/qt/FormView.h"
#include "host/system/FileBrowser.h"
#include "support/Within.h"

#include <QFile>
#include <QProcess>
#include <QTest>

using namespace std::chrono_literals;

namespace {

using namespace host::ui;
using fixtures::Column;
using fixtures::Row;

std::vector<std::string> names(const char* prefix, int count) {
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i) {
        out.push_back(prefix + std::string(i < 10 ? "0" : "") + std::to_string(i));
    }
    return out;
}

// A table of one ALPHA field a name, and three records.
void writeTable(fixtures::TableDir& tables, const std::string& file,
                const std::vector<std::string>& fields) {
    std::vector<Column> columns;
    for (const std::string& name : fields) {
        columns.push_back({name, "ALPHA", 10});
    }
    std::vector<Row> rows;
    for (int r = 1; r <= 3; ++r) {
        Row row;
        for (std::size_t f = 0; f < fields.size(); ++f) {
            row.push_back(std::string("r") + std::to_string(r) + "c" + std::to_string(f + 1));
        }
        rows.push_back(row);
    }
    tables.paradox(file, columns, rows);
}

class RealInputExport : public export_tests::ExportFixture {
protected:
    void SetUp() override {
        ExportFixture::SetUp();
        // Run whole on another platform (as every test program is once), there is nothing to test.
        if (QGuiApplication::platformName() != "xcb") {
            GTEST_SKIP() << "needs an X server: ctest runs it under xvfb-run";
        }
        writeTable(tables, "WIDE.DB", wide);
        writeTable(tables, "ORDERS.DB", orders);
        writeTable(tables, "CUSTOMER.DB", customer);
        ASSERT_TRUE(startWinword());
        openForm();
        desktop.emplace(host::system::Desktop::Seams{.fileBrowser = &browser});
        host->runtime().setServices(Services{.desktop = &*desktop});
        host->window().activateWindow();
        ASSERT_TRUE(test_support::within(5s, [&] { return host->window().isActiveWindow(); }));
        boxes.whileOpen = [this](const host::ui::ShownMessage&) {
            pagesWhileBoxOpen.push_back(form().currentPageNumber());
            heldWhileBoxOpen = heldWhileBoxOpen || host->runtime().screenUpdatesDelayed();
        };
    }

    // The lists show another table, as when the user exported it before; the field is empty
    // again, as when the user selects its text to type over it.
    void showAnotherTableFirst() {
        auto& user = host->runtime().input();
        user.type(form(), "CUSTOMER");
        user.pressKey(form(), "VK_TAB");
        ASSERT_EQ(form().get<List>("lstSelected").count(), 3);
        object("fldExportTable").moveTo();
        object("fldExportTable").setValue("");
    }

    QPoint centreOf(const std::string& name) {
        QWidget* w = host->viewOf(form())->widgetOf(object(name));
        return w->mapToGlobal(w->rect().center());
    }
    static QStringList at(QPoint p) {
        return {"mousemove", QString::number(p.x()), QString::number(p.y())};
    }
    // xdotool runs one after the other, with no turn of this process's event loop between: the
    // X server has every event queued before the form handles the first.
    static void user(const std::vector<QStringList>& runs) {
        for (const QStringList& run : runs) {
            ASSERT_EQ(QProcess::execute("xdotool", run), 0) << run.join(' ').toStdString();
        }
    }
    static QStringList typing(const QString& text) { return {"type", "--delay", "0", text}; }
    static QStringList click(int button) { return {"click", QString::number(button)}; }

    // The first table of the saved document, header row first.
    std::vector<std::vector<std::string>> document() {
        const QString saved = winword->savedFile("Document1.docx");
        EXPECT_TRUE(test_support::within(30s, [&] { return QFile::exists(saved); }))
            << "nothing saved";
        const testing_support::PandocTable table = testing_support::readTableWithPandoc(saved);
        EXPECT_EQ(table.error, "");
        return table.rows;
    }
    void expectDocumentOf(const std::vector<std::string>& fields) {
        const auto rows = document();
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[0], fields);
        EXPECT_EQ(rows[1].size(), fields.size());
        EXPECT_EQ(rows[3].back(), "r3c" + std::to_string(fields.size()));
        EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().title;
    }

    const std::vector<std::string> wide = names("W", 40);
    const std::vector<std::string> orders = names("O", 6);
    const std::vector<std::string> customer = names("C", 3);
    host::system::ScriptedFileBrowser browser{tables.path()};
    std::vector<int> pagesWhileBoxOpen;
    bool heldWhileBoxOpen = false;
};

TEST_F(RealInputExport, ANameTypedAndExportClickedAtOnceExportsThatTable) {
    showAnotherTableFirst();
    user({typing("wide"), at(centreOf("btnExport")) + click(1)});

    expectDocumentOf(wide);
}

TEST_F(RealInputExport, ANameBrowsedAndExportClickedAtOnceExportsThatTable) {
    showAnotherTableFirst();
    browser.choose(tables.file("WIDE.DB"));
    user({at(centreOf("fldExportTable")) + click(3) + at(centreOf("btnExport")) + click(1)});
    expectDocumentOf(wide);
}

// The form as it opens: both lists empty until a name is taken in.
TEST_F(RealInputExport, AltXRightAfterTypingANameExportsThatTable) {
    user({typing("orders"), {"key", "alt+x"}});
    expectDocumentOf(orders);
}

TEST_F(RealInputExport, AltXRightAfterTypingABadNameShowsOnlyTheInvalidTableBox) {
    showAnotherTableFirst();
    user({typing("nosuch"), {"key", "alt+x"}});
    ASSERT_TRUE(test_support::within(5s, [&] { return !boxes.shown.empty(); }));
    QTest::qWait(500);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Invalid Table");
    EXPECT_EQ(boxes.shown[0].text, "The export table, NOSUCH, cannot be found.");
    EXPECT_TRUE(commands().empty()) << commands().front();
    EXPECT_EQ(form().focused(), &object("fldExportTable"));
    // Over the main page, drawn as ever: the export never began.
    EXPECT_EQ(pagesWhileBoxOpen, std::vector<int>{1});
    EXPECT_FALSE(heldWhileBoxOpen);
    EXPECT_EQ(form().get<List>("lstSelected").count(), 0);
}

} // namespace
