// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Screenshots of the three pages from the real window: the main page with a table chosen and
// fields in both lists, the help page, and the progress box during an export. They are kept in
// DDEXPORT_SCREENSHOT_DIR (else screenshots/ in the build directory).

#include "ExportFixture.h"
#include "host/qt/FormView.h"

#include <QDir>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <set>

namespace {

using namespace host::ui;

QString screenshotDir() {
    const char* dir = std::getenv("DDEXPORT_SCREENSHOT_DIR");
    const char* build = std::getenv("DDEXPORT_BUILD_DIR");
    return dir ? QString::fromUtf8(dir) : QString::fromUtf8(build ? build : ".") + "/screenshots";
}

std::set<QRgb> rgbs(std::initializer_list<int32_t> colours) {
    std::set<QRgb> out;
    for (int32_t c : colours) {
        out.insert(qRgb(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff));
    }
    return out;
}

// Which of the objects it watches painted last: the one that the screen shows, of two that take
// turns in one place, since a hidden one paints nothing. The form's objects run ahead of the
// screen, by a frame or, on a busy machine, more.
class LastPainted : public QObject {
public:
    const QObject* last = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            last = watched;
        }
        return false;
    }
};

// On the real clock: the window system shows what the form painted only once it had the time to
// take it in, as during the export's own pauses.
class Screenshots : public export_tests::ExportFixture {
protected:
    Screenshots() { realClock = true; }
    host::qt::FormView& view() { return *host->viewOf(form()); }
    QWidget* widget(const std::string& name) { return view().widgetOf(object(name)); }

    // The form window as the screen shows it, frame and title included: taken from the screen,
    // so it holds what the window last painted there.
    QImage shoot(const QString& name) {
        QWidget* window = view().window();
        const QPoint origin = window->mapToGlobal(QPoint(0, 0));
        const QImage shot =
            window->screen()
                ->grabWindow(0, origin.x(), origin.y(), window->width(), window->height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        EXPECT_FALSE(shot.isNull());
        EXPECT_TRUE(QDir().mkpath(screenshotDir()));
        EXPECT_TRUE(shot.save(screenshotDir() + "/" + name + ".png", "PNG")) << name.toStdString();
        return shot;
    }
    // Where a point of an object lies in a shot of the form window.
    QPoint at(const std::string& name, QPoint p) { return widget(name)->mapTo(view().window(), p); }
    QRgb colour(const QImage& shot, const std::string& name, QPoint p) {
        return shot.pixel(at(name, p)) | 0xff000000;
    }

    // A lamp image's two lamps: centres in image pixels, upper or left first.
    void expectLamps(const QImage& shot, const std::string& bitmap, QPoint first, QPoint second,
                     int litLamp, std::set<QRgb> lit) {
        const std::set<QRgb> unlit = rgbs({LightGray, Gray});
        for (int lamp = 0; lamp < 2; ++lamp) {
            const QPoint centre = lamp == 0 ? first : second;
            // Both pixels of the checker.
            for (QPoint p : {centre, centre + QPoint(1, 0)}) {
                const QRgb c = colour(shot, bitmap, p);
                EXPECT_TRUE((lamp == litLamp ? lit : unlit).contains(c))
                    << bitmap << " lamp " << lamp << " shows " << std::hex << c;
            }
        }
    }

    // A push button is drawn where the layout puts it: its edge is darker than the panel that
    // shows just outside it.
    void expectButtonAt(const QImage& shot, const std::string& name, Rect twips) {
        const QPoint origin = at(name, {0, 0});
        const QPoint page = view().client()->mapTo(view().window(), QPoint(0, 0));
        const Rect onForm = object(name).formRect();
        EXPECT_EQ(origin - page, QPoint(onForm.x / 15, onForm.y / 15)) << name;
        EXPECT_EQ(widget(name)->size(), QSize(twips.w / 15, twips.h / 15)) << name;
        const int midY = origin.y() + twips.h / 30;
        EXPECT_LT(qGray(shot.pixel(origin.x(), midY)), 150) << name << " left edge";
        if (twips.x > 0) {
            EXPECT_EQ(shot.pixel(origin.x() - 2, midY) & 0xffffff, 0xc0c0c0u) << name << " outside";
        }
    }

    void chooseTable() {
        tables.paradox("CUSTOMER.DB",
                       {{"NAME", "ALPHA", 20},
                        {"CITY", "ALPHA", 20},
                        {"COUNTRY", "ALPHA", 20},
                        {"PHONE", "ALPHA", 15}},
                       // Enough records for many of the export's yields, which deliver the
                       // watch's ticks, however fast the records go.
                       rowsOfCustomers(5000));
        openForm();
        // As a user does: type the name, leave the field (the lists fill), un-select COUNTRY.
        auto& user = host->runtime().input();
        user.click(object("fldExportTable"));
        user.type(form(), "CUSTOMER");
        user.pressKey(form(), "VK_TAB");
        auto& selected = form().get<List>("lstSelected");
        ASSERT_EQ(selected.items(), (std::vector<std::string>{"NAME", "CITY", "COUNTRY", "PHONE"}));
        ASSERT_TRUE(user.clickItem(selected, 3));
        user.click(object("btnUnSelect"));
        ASSERT_EQ(form().get<List>("lstNonSelected").items(),
                  (std::vector<std::string>{"COUNTRY"}));
        ASSERT_FALSE(form().get("txtNbrRecs").value().empty());
        // The mouse rests on the panel, off every button, so that none is drawn hovered.
        user.moveMouse(object("boxTopPanel"));
    }
    static std::vector<host::data::samples::Row> rowsOfCustomers(int n) {
        std::vector<host::data::samples::Row> rows;
        for (int i = 0; i < n; ++i) {
            rows.push_back({"Customer " + std::to_string(i), "Rome", "Italy", "555-0100"});
        }
        return rows;
    }
};

TEST_F(Screenshots, MainPageWithATableChosen) {
    chooseTable();
    QTest::qWait(50);
    const QImage shot = shoot("main");
    // At open the status light is green: its lower lamp lit.
    expectLamps(shot, "bmpGreenLight", {9, 8}, {9, 24}, 1, rgbs({Green, DarkGreen}));
    expectButtonAt(shot, "btnHelp", {105, 90, 630, 630});
    expectButtonAt(shot, "btnExport", {4995, 90, 1395, 630});
    expectButtonAt(shot, "btnDone", {6825, 90, 1395, 630});
    expectButtonAt(shot, "btnSelect", {0, 0, 1710, 435});
    expectButtonAt(shot, "btnUnSelect", {0, 525, 1710, 435});
    // The edit area is white inside its sunken frame.
    EXPECT_EQ(colour(shot, "fldExportTable", {1335 / 15 + 100, 9}), qRgb(255, 255, 255));
}

TEST_F(Screenshots, HelpPage) {
    chooseTable();
    form().moveToPage(2);
    QTest::qWait(50);
    const QImage shot = shoot("help");
    EXPECT_EQ(colour(shot, "txtHelpTitle", {5, 5}), qRgb(0, 255, 255));
    expectButtonAt(shot, "btnReturn", {0, 2955, 7995, 390});
}

TEST_F(Screenshots, ProgressBoxDuringAnExport) {
    ASSERT_TRUE(startWinword());
    chooseTable();
    QImage shot;
    std::string leftShown;
    LastPainted painted;
    widget("bmpLeftRed")->installEventFilter(&painted);
    widget("bmpRightRed")->installEventFilter(&painted);
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const int32_t gauge = object("boxGauge").getPosition().w;
        if (shot.isNull() && gauge > 3720 / 3 && form().currentPageNumber() == 3 &&
            painted.last != nullptr) {
            shot = shoot("progress");
            leftShown = painted.last == widget("bmpLeftRed") ? "left" : "right";
        }
    });
    watch.start();
    pushExport();
    watch.stop();
    ASSERT_FALSE(shot.isNull()) << "no repaint with the gauge past a third";
    const std::set<QRgb> red = rgbs({Red, DarkRed});
    const std::string lamp = leftShown == "left" ? "bmpLeftRed" : "bmpRightRed";
    expectLamps(shot, lamp, {8, 9}, {24, 9}, leftShown == "left" ? 0 : 1, red);
    // The gauge lies over the percentage text; both lie in the sunken gauge well.
    EXPECT_FALSE(form().get("txtPct").value().empty());
}

} // namespace
