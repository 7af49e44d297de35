// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostFixture.h"
#include "host/qt/Widgets.h"

#include <QAccessible>
#include <QCursor>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>

namespace {

using namespace host::ui;

// Drives forms in the Qt host and checks the real widgets behind them: window geometry,
// repainting, scrolling text, pictures, the status bar, the pointer, closing and message boxes.
// The fixture supplies the host, the form and its view; a test acts through the form's objects or
// the runtime and then looks at the widgets, or closes a widget and looks at the form. Form
// rectangles are in twips and widget geometry in pixels, so comparisons convert between them.
// Effects that need the event loop are checked after a short wait. The tests for metrics and real
// message boxes make a host of their own.
class Window : public HostFixture {};

TEST_F(Window, GetPositionThenSetPositionGivesBackTheSameOuterRectangle) {
    const Rect before = form->getPosition();
    form->setPosition(before);
    EXPECT_EQ(form->getPosition(), before);
    // Every number is a multiple of 15 twips, one pixel, so the round trip loses nothing to
    // rounding: 150, 300, 4620 and 1845 become 10, 20, 308 and 123 pixels.
    const Rect moved{150, 300, 4620, 1845};
    form->setPosition(moved);
    EXPECT_EQ(form->getPosition(), moved);
    const QRect g = view->window()->geometry();
    EXPECT_EQ(g, QRect(10, 20, 308, 123));
    form->setPosition(before);
    EXPECT_EQ(form->getPosition(), before);
}

TEST_F(Window, TheFormsRectangleIsTheWindowsOuterOneAndTheMetricsAreItsFrame) {
    const Rect outer = form->getPosition();
    const Point page = form->pageAreaSize();
    // System metrics come in pixels, while the form's rectangle and page area are in twips, so the
    // metrics are converted before they are added up.
    const Point frame = runtime().pixelsToTwips(
        Point{runtime().GetSystemMetrics(SM_CXFRAME), runtime().GetSystemMetrics(SM_CYFRAME)});
    const int32_t caption =
        runtime().pixelsToTwips(Point{0, runtime().GetSystemMetrics(SM_CYCAPTION)}).y;
    EXPECT_GT(frame.x, 0);
    EXPECT_GT(caption, 0);
    // The frame counts on both sides of each direction; the caption counts once and only in the
    // height.
    EXPECT_EQ(outer.w, page.x + 2 * frame.x);
    EXPECT_EQ(outer.h, page.y + 2 * frame.y + caption);
    EXPECT_EQ(runtime().GetSystemMetrics(SM_CXBORDER), 1);
    // An index without a metric gives 0, not a failure.
    EXPECT_EQ(runtime().GetSystemMetrics(999), 0);
    // The page area starts where frame and caption end.
    const QPoint clientAt = view->client()->mapTo(view->window(), QPoint(0, 0));
    EXPECT_EQ(clientAt.x() * TwipsPerPixel, frame.x);
    EXPECT_EQ(clientAt.y() * TwipsPerPixel, frame.y + caption);
}

TEST(WindowMetrics, AreMeasuredOnAFormWindowEvenBeforeAnyFormOpens) {
    host::qt::Host empty;
    empty.window().show();
    // Read while no form is open, then compared with the same metrics once one is. The two must
    // agree, or a rectangle worked out before the first form opens would not fit its window.
    const uint16_t caption = empty.runtime().GetSystemMetrics(SM_CYCAPTION);
    const uint16_t frame = empty.runtime().GetSystemMetrics(SM_CXFRAME);
    EXPECT_GT(caption, 0);
    EXPECT_GT(frame, 0);
    Form form("Measured");
    LayoutRow page;
    page.kind = Kind::Page;
    page.w = 3000;
    page.h = 1500;
    form.build({page});
    empty.show(form);
    EXPECT_EQ(empty.runtime().GetSystemMetrics(SM_CYCAPTION), caption);
    EXPECT_EQ(empty.runtime().GetSystemMetrics(SM_CXFRAME), frame);
}

TEST_F(Window, SettingAPropertyToItsValueRepaintsNothing) {
    QWidget* info = widget("txtInfo");
    // Lets the paints left over from opening the form finish, so that the counter sees only what
    // the setters cause.
    QTest::qWait(50);
    PaintCounter counter(info);
    Object& text = object("txtInfo");
    // Each setter gets back the value just read from the same object, so a setter that repaints
    // without comparing first would raise the count.
    text.setVisible(true);
    text.setValue(text.value());
    text.setPosition(text.getPosition());
    text.setColour(text.colour());
    text.setFont(text.font());
    QTest::qWait(50);
    EXPECT_EQ(counter.paints, 0);
    // A real change must be counted. Without this check, a counter that sees no paints at all
    // would pass the test too.
    text.setValue("changed");
    QTest::qWait(50);
    EXPECT_GT(counter.paints, 0);
}

TEST_F(Window, ATextTallerThanItsObjectScrollsAndAShortOneIsALabel) {
    auto& text = form->get<Text>("txtInfo");
    host::qt::TextWidget* shown = view->textOf(text);
    EXPECT_FALSE(shown->isScrolling());
    RichText rich;
    rich.push_back({{{"Heading", Bold}}, Alignment::Center});
    for (int i = 0; i < 30; ++i) {
        rich.push_back({{{"Line " + std::to_string(i) + " with "}, {"italic", Italic}}});
    }
    text.setRichText(rich);
    EXPECT_TRUE(shown->isScrolling());
    EXPECT_GT(shown->browser()->verticalScrollBar()->maximum(), 0);
    // The plain value of a rich text joins its paragraphs with line breaks: seven letters of
    // "Heading" and one break make the eight characters compared.
    EXPECT_EQ(text.value().substr(0, 8), "Heading\n");
    // A plain value replaces the rich text, and the same widget must go back from scrolling to
    // being a label.
    text.setValue("short");
    EXPECT_FALSE(shown->isScrolling());
}

class Pictures : public HostFixture {
protected:
    std::vector<LayoutRow> rows() override {
        // Sixteen opaque red pixels, registered under the name that the added row's image refers
        // to.
        registerImage("test-red", Image{4, 4, std::vector<uint32_t>(16, 0xffff0000u)});
        auto all = probe::sampleRows();
        LayoutRow bitmap;
        bitmap.kind = Kind::BitmapButton;
        bitmap.name = "btmpArrow";
        bitmap.container = "boxMain";
        bitmap.x = 3000;
        bitmap.y = 1500;
        // 60 twips are 4 pixels, the size of the image, so the picture fills the widget without
        // scaling.
        bitmap.w = 60;
        bitmap.h = 60;
        bitmap.image = "test-red";
        all.push_back(bitmap);
        return all;
    }
};

TEST_F(Pictures, NotSourceCopyDrawsTheImageInverted) {
    QWidget* arrow = widget("btmpArrow");
    auto pixel = [&] {
        // grab() renders the widget at the time of the call, so each check sees the current raster
        // operation without waiting for a paint event.
        return QColor(arrow->grab().toImage().pixel(1, 1));
    };
    EXPECT_EQ(pixel(), QColor(255, 0, 0));
    object("btmpArrow").setRasterOperation(NotSourceCopy);
    EXPECT_EQ(pixel(), QColor(0, 255, 255));
    object("btmpArrow").setRasterOperation(SourceCopy);
    EXPECT_EQ(pixel(), QColor(255, 0, 0));
}

TEST_F(Window, MessagesGoToTheStatusBarAndBlankClearsIt) {
    object("btnGo").message("Right click for a browser");
    EXPECT_EQ(host->window().statusBar()->currentMessage(), "Right click for a browser");
    object("btnGo").message("");
    EXPECT_EQ(host->window().statusBar()->currentMessage(), "");
}

TEST_F(Window, TheMouseShapeIsTheApplicationsOverrideCursorSharedWithTheLibrary) {
    // Qt keeps one stack of override cursors for the whole application. Emptying it first makes
    // the later checks depend only on what this test sets.
    while (QGuiApplication::overrideCursor() != nullptr) {
        QGuiApplication::restoreOverrideCursor();
    }
    Object& go = object("btnGo");
    go.setMouseShape(MouseWait);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(runtime().mouseShape(), MouseWait);
    // The pointer library changes the same cursor; the host's next change replaces it.
    QPixmap document(16, 16);
    document.fill(Qt::white);
    // This replaces the top cursor behind the runtime's back. The runtime must read the shape from
    // Qt and not from memory, and a pixmap cursor is none of its own shapes, hence MouseOther.
    QGuiApplication::changeOverrideCursor(QCursor(document));
    EXPECT_EQ(runtime().mouseShape(), MouseOther);
    go.setMouseShape(MouseWait);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // A single restore must empty the stack. Had the second setMouseShape pushed a cursor instead
    // of changing the present one, another would still be there.
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "one cursor, changed, never stacked";
}

// The arrow is no shape pinned over the form: every widget shows its own pointer again.
TEST_F(Window, TheArrowHandsThePointerBackToTheWidgets) {
    Object& go = object("btnGo");
    for (MouseShape shape : {MouseWait, MouseCross, MouseWait}) {
        go.setMouseShape(shape);
    }
    QGuiApplication::setOverrideCursor(QCursor(Qt::DragCopyCursor)); // stacked by someone else
    // The arrow has to clear the whole stack, including the entry pushed from outside; one left
    // over would still hide the widgets' own cursors.
    go.setMouseShape(MouseArrow);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(runtime().mouseShape(), MouseArrow);
    // With no override in force, the edit field's own text cursor is the one the user sees.
    EXPECT_EQ(view->editOf(form->get<Field>("fldName"))->cursor().shape(), Qt::IBeamCursor);
}

TEST_F(Window, TheHostsWindowsAreListedByTitleAndComeToTheTop) {
    // The host's main window comes first and the form's window after it; once the form is closed,
    // only the first title is left.
    EXPECT_EQ(runtime().windowTitles(), (std::vector<std::string>{"ddexport", "Probe"}));
    Application(object("btnGo")).bringToTop();
    EXPECT_TRUE(host->window().isVisible());
    form->bringToTop();
    EXPECT_EQ(host->mdiArea().activeSubWindow(), view->window());
}

TEST_F(Window, ClosingTheFormClosesItsWindow) {
    form->close();
    QTest::qWait(20);
    EXPECT_TRUE(host->mdiArea().subWindowList().isEmpty());
    EXPECT_EQ(runtime().windowTitles(), (std::vector<std::string>{"ddexport"}));
}

TEST_F(Window, ClosingTheWindowClosesTheForm) {
    view->window()->close();
    // Checked before the event loop runs again: closing the window must close the form within the
    // same call.
    EXPECT_TRUE(form->isClosed());
    QTest::qWait(20);
    EXPECT_EQ(runtime().windowTitles(), (std::vector<std::string>{"ddexport"}));
}

TEST_F(Window, TheRealMessageBoxIsModalWithTitleAndTextAndNoTickRunsInsideIt) {
    host->runtime().setServices(Services{.messageBoxes = nullptr});
    // A host of its own, with the real boxes.
    host::qt::Host realHost;
    auto other = probe::makeForm(probe::sampleRows());
    int ticks = 0;
    probe::scriptOf(*other, "txtInfo").on[EventKind::Timer] = [&](Object&, Event&) {
        ++ticks;
    };
    realHost.show(*other);
    other->get("txtInfo").setTimer(20);
    std::string title, text;
    int ticksWhileOpen = -1;
    // msgStop returns only when the box is closed, so the look at the box is scheduled beforehand
    // and runs in the box's own event loop. In those 300 ms a 20 ms timer would tick about fifteen
    // times if ticks were let through.
    QTimer::singleShot(300, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle().toStdString();
        text = box->text().toStdString();
        // Taken while the box is still open, since ticks may go on after accept(). The starting
        // value of -1 makes the test fail if this callback never gets here.
        ticksWhileOpen = ticks;
        box->accept();
    });
    const int before = ticks;
    other->get("btnGo").msgStop("Invalid Table", "The table does not exist.");
    EXPECT_EQ(title, "Invalid Table");
    EXPECT_EQ(text, "The table does not exist.");
    EXPECT_EQ(ticksWhileOpen, before);
    // The timer script refers to ticks, which is declared after the form and so would be destroyed
    // before it. Ending the form here keeps the counter alive longer than the script.
    other.reset();
}

// A box's text quotes names typed or found on disk and peers' answers: it is shown as written,
// never read as markup.
TEST_F(Window, TheRealMessageBoxShowsItsTextAsPlainText) {
    host->runtime().setServices(Services{.messageBoxes = nullptr});
    host::qt::Host realHost;
    auto other = probe::makeForm(probe::sampleRows());
    realHost.show(*other);
    // Read as markup, this text would lose its tags and show &amp; as a bare ampersand, so the
    // comparison below would fail.
    const std::string text = "The export table, <B>NEW</B> &amp; <I>OLD</I>, cannot be found.";
    std::string heard;
    QTimer::singleShot(300, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // This is the object name Qt gives the label that holds a message box's text.
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(label);
        ASSERT_NE(shown, nullptr);
        // The label's text() would return the raw string in either case. The accessible name of a
        // rich text is its rendered form, so it tells the two apart.
        heard = shown->text(QAccessible::Name).toStdString();
        box->accept();
    });
    other->get("btnGo").msgStop("Invalid Table", text);
    EXPECT_EQ(heard, text);
    other.reset();
}

} // namespace
