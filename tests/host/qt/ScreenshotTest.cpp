// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/qt/Host.h"

#include <QDir>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace host::ui;

// Builds a form from layout rows, shows it in the Qt host's window and saves a grab of that window
// as a PNG. Each row() call fills one LayoutRow, and sampleForm() collects the rows, builds the
// form and then sets values through the form's own objects. The test shows the form, lets it
// paint, and writes the file. No stored picture is compared: the file must read back in the same
// size, and one point of it must have the page's gray.
LayoutRow row(Kind kind, std::string name, std::string container, Rect r, Colour colour,
              Frame frame = {}) {
    LayoutRow out;
    out.kind = kind;
    out.name = std::move(name);
    out.container = std::move(container);
    out.x = r.x;
    out.y = r.y;
    out.w = r.w;
    out.h = r.h;
    out.colour = colour;
    out.frame = frame;
    return out;
}

// A form that shows every kind of object the runtime draws.
std::unique_ptr<Form> sampleForm() {
    auto form = std::make_unique<Form>("Sample Form");
    const Colour gray = Colour::of(LightGray);
    const Frame raised{FrameStyle::Raised, 15};
    const Frame sunken{FrameStyle::Sunken, 30};
    Image lamp{19, 19, std::vector<uint32_t>(19 * 19, 0xff00c000u)};
    registerImage("sample-lamp", lamp);
    // A row names its container, and each container stands before the rows inside it. The lines
    // after the list address rows by index, so a row added in the middle shifts what rows[3],
    // rows[5] and rows[6] mean.
    std::vector<LayoutRow> rows{
        row(Kind::Page, "pgMain", "", {0, 0, 8340, 3450}, gray),
        row(Kind::Box, "boxTop", "pgMain", {15, 15, 8310, 810}, gray, raised),
        row(Kind::Field, "fldTable", "boxTop", {885, 230, 3900, 270}, gray),
        row(Kind::Text, "", "fldTable", {30, 0, 1230, 240}, Colour::none()),
        row(Kind::Button, "btnDone", "boxTop", {6825, 90, 1395, 630}, gray),
        row(Kind::Text, "", "btnDone", {592, 195, 510, 240}, Colour::none()),
        row(Kind::Bitmap, "bmpLamp", "boxTop", {6450, 240, 285, 285}, gray),
        row(Kind::Box, "boxLists", "pgMain", {15, 825, 8310, 2610}, gray, raised),
        row(Kind::Field, "fldNonSelected", "boxLists", {165, 450, 2970, 1500}, gray, sunken),
        row(Kind::List, "lstNonSelected", "fldNonSelected", {30, 30, 2910, 1440},
            Colour::of(White)),
        row(Kind::Text, "txtNote", "boxLists", {3285, 450, 4800, 1500}, Colour::of(Cyan),
            Frame{FrameStyle::Sunken, 15}),
    };
    rows[3].text = "Export table:";
    rows[3].hotKeyIndex = 8;
    rows[5].text = "Done";
    rows[5].hotKeyIndex = 0;
    rows[6].image = "sample-lamp";
    form->build(rows);
    // The edit area starts at 1335, to the right of the label, which ends at 30 + 1230 = 1260. It
    // ends at 1335 + 2535 = 3870, inside the field's width of 3900.
    form->setEditArea({"fldTable", 1335, 0, 2535, 270});
    form->get<Field>("fldTable").setValue("CUSTOMER");
    auto& list = form->get<List>("lstNonSelected");
    for (const char* item : {"Name", "City", "Country", "Phone"}) {
        // Selecting the place one past the last item makes setValue add an item: the empty list
        // has count 0, so "Name" goes to place 1 and "City" to place 2.
        list.setSelection(list.count() + 1);
        list.setValue(item);
    }
    list.setSelection(2);
    RichText note;
    note.push_back({{{"Help With the Host", Bold}}, Alignment::Center});
    note.push_back({{{"Headings", Underline}}});
    for (int i = 1; i <= 12; ++i) {
        note.push_back({{{"Line " + std::to_string(i) + " of text, "},
                         {"italic", Italic},
                         {" and ", Plain},
                         {"bold italic", Bold | Italic}}});
    }
    form->get<Text>("txtNote").setRichText(note);
    return form;
}

TEST(Screenshot, SavesTheHostWindowWithAForm) {
    host::qt::Host host;
    host.window().show();
    auto form = sampleForm();
    host.show(*form);
    form->get("btnDone").message("Ready");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.window()));
    // An exposed window may still have paint events queued; running the event loop for a moment
    // lets them finish before the grab.
    QTest::qWait(50);
    const QImage shot = host.window().grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const char* build = std::getenv("DDEXPORT_BUILD_DIR");
    // Without the environment variable the picture goes to a screenshots folder under the current
    // directory.
    const QString dir = QString::fromUtf8(build ? build : ".") + "/screenshots";
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString file = dir + "/host.png";
    ASSERT_TRUE(shot.save(file, "PNG"));
    const QImage back(file);
    EXPECT_EQ(back.size(), shot.size());
    // The form's light gray page is in the picture.
    const QPoint pageAt = host.viewOf(*form)->client()->mapTo(&host.window(), QPoint(300, 200));
    // At 15 twips to the pixel, (300, 200) is (4500, 3000) on the page and (4485, 2175) inside
    // boxLists. The field and the note there both end at 1950, so the point hits plain gray. The
    // mask drops the alpha byte.
    EXPECT_EQ(QColor(back.pixel(pageAt)).rgb() & 0xffffff, QColor(192, 192, 192).rgb() & 0xffffff);
}

} // namespace
