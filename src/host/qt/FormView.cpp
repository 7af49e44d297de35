// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/qt/FormView.h"

#include "host/qt/Accessibility.h"
#include "host/qt/FramePacer.h"
#include "host/qt/Widgets.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <memory>

namespace host::qt {

using host::ui::Change;
using host::ui::EventKind;
using host::ui::InputState;
using host::ui::Kind;
using host::ui::Object;

namespace {

// Shows a host form as a Qt MDI subwindow and turns what the user does there into host input.
// Widgets are built recursively from the form's objects and recorded in bindings_ and owners_;
// when the host reports a change, the apply methods copy its state into them. In the other
// direction eventFilter sees events before the widgets do and hands mouse and key input to the
// runtime, which calls back into pass when a widget may act on it. The flags syncing_, passing_
// and closing_ keep the two directions from feeding each other.
bool insideButton(const Object& object) {
    for (const Object* o = object.container(); o != nullptr; o = o->container()) {
        if (o->kind() == Kind::Button) {
            return true;
        }
    }
    return false;
}

// Key events pass Qt::NoButton here, so both button flags read false for them.
InputState inputState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    InputState state;
    state.control = modifiers.testFlag(Qt::ControlModifier);
    state.shift = modifiers.testFlag(Qt::ShiftModifier);
    state.alt = modifiers.testFlag(Qt::AltModifier);
    state.leftButton = buttons.testFlag(Qt::LeftButton);
    state.rightButton = buttons.testFlag(Qt::RightButton);
    return state;
}

// Names a key by its code, not by what it types: the A key gives "A" with or without Shift. Keys
// outside the named ones, F1 to F24 and printable ASCII give an empty string.
std::string keyName(int key) {
    switch (key) {
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Key_Backtab; the host gets the same name for both and tells them
    // apart by the shift flag of the InputState.
    case Qt::Key_Backtab:
        return "VK_TAB";
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return "VK_RETURN";
    case Qt::Key_Escape:
        return "VK_ESCAPE";
    case Qt::Key_Backspace:
        return "VK_BACK";
    case Qt::Key_Delete:
        return "VK_DELETE";
    case Qt::Key_Insert:
        return "VK_INSERT";
    case Qt::Key_PageUp:
        return "VK_PGUP";
    case Qt::Key_PageDown:
        return "VK_PGDN";
    case Qt::Key_Home:
        return "VK_HOME";
    case Qt::Key_End:
        return "VK_END";
    case Qt::Key_Left:
        return "VK_LEFT";
    case Qt::Key_Right:
        return "VK_RIGHT";
    case Qt::Key_Up:
        return "VK_UP";
    case Qt::Key_Down:
        return "VK_DOWN";
    case Qt::Key_Space:
        return "VK_SPACE";
    default:
        break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        // Qt numbers the function keys in sequence, so F5 is Key_F1 + 4 and gives "VK_F5".
        return "VK_F" + std::to_string(key - Qt::Key_F1 + 1);
    }
    if (key > 0x20 && key < 0x7f) {
        return std::string(1, static_cast<char>(key));
    }
    return {};
}

// The character of a key: what it types, or, where Control or Alt is held, the character on
// the key itself (Ctrl+Space gives " ").
std::string keyCharacter(const QKeyEvent& key) {
    const QString text = key.text();
    const bool modified = key.modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    // Control characters fail this test: Return types 0x0d, which is below 0x20, and DEL is 0x7f.
    // They go on to the key codes, where such keys match nothing and end as an empty string.
    if (!modified && !text.isEmpty() && text.at(0).unicode() >= 0x20 && text.at(0) != QChar(0x7f)) {
        return fromQString(text);
    }
    const int k = key.key();
    if (k == Qt::Key_Space) {
        return " ";
    }
    if (k >= Qt::Key_A && k <= Qt::Key_Z) {
        const char c = static_cast<char>('a' + (k - Qt::Key_A));
        const bool upper = key.modifiers().testFlag(Qt::ShiftModifier);
        // Qt's letter codes don't tell the case, so Shift decides it: Ctrl+X gives "x" and
        // Ctrl+Shift+X gives "X".
        return std::string(1, upper ? static_cast<char>(c - 'a' + 'A') : c);
    }
    if (k > 0x20 && k < 0x7f) {
        return std::string(1, static_cast<char>(k));
    }
    return {};
}

// keyEvent leaves these keys to the widget; the host learns of Shift, Control and Alt from the
// state sent with the next key or mouse event.
bool isModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
}

} // namespace

// Builds the widgets of all pages before form.setView, so the form has no view to report changes
// to while bindings_ is still being filled. The window is shown and sized last.
FormView::FormView(host::ui::Form& form, host::ui::Runtime& runtime, QMdiArea& area,
                   FramePacer& pacer)
    : form_(form), runtime_(runtime), pacer_(pacer) {
    window_ = new QMdiSubWindow;
    window_->setWindowTitle(toQString(form.title()));
    window_->setObjectName(toQString(form.title()));
    installAccessibility();
    client_ = new QWidget;
    client_->setPalette(formPalette());
    client_->setMouseTracking(true);
    client_->setFocusPolicy(Qt::NoFocus);
    window_->setWidget(client_);
    // The host decides where the focus goes; a click must not hand it to the window.
    window_->setFocusPolicy(Qt::NoFocus);
    area.addSubWindow(window_);
    // The window is filtered for its Close event, the client for Leave and for the keys it gets
    // when no other widget takes them.
    window_->installEventFilter(this);
    client_->installEventFilter(this);
    for (int n = 1; n <= form.pageCount(); ++n) {
        build(*form.pageNumber(n), client_);
    }
    form.setView(this);

    window_->show();
    const QMargins margins = window_->contentsMargins();
    const QRect area0 =
        toPixels(host::ui::Rect{0, 0, form.pageAreaSize().x, form.pageAreaSize().y});
    // The margins hold the subwindow's frame and title bar, so the client gets the whole page
    // area. With margins of 4 left, right and bottom and 24 on top, 640 by 480 pixels make a
    // window of 648 by 508.
    window_->resize(area0.width() + margins.left() + margins.right(),
                    area0.height() + margins.top() + margins.bottom());
    window_->move(0, 0);
}

// Releases any hold on updates first, then detaches from the form, but not if the form is already
// gone or has been given another view. The window may have been deleted before; deleting a null
// pointer does nothing.
FormView::~FormView() {
    pacer_.release(this);
    if (formAlive_ && form_.view() == this) {
        form_.setView(nullptr);
    }
    delete window_.data();
}

// After this call form_ must not be touched. Both flags are set before the window is hidden,
// because hiding sends events through eventFilter, which tests closing_ ahead of any use of form_.
// deleteLater keeps the window alive until control is back in the event loop, in case one of its
// own events led here.
void FormView::formDestroyed() {
    formAlive_ = false;
    closing_ = true;
    if (window_) {
        window_->hide();
        window_->deleteLater();
    }
}

QWidget* FormView::widgetOf(const Object& object) const {
    auto it = bindings_.find(&object);
    return it == bindings_.end() ? nullptr : it->second.outer;
}

// Falls back to the client for objects that take no keys. Since eventFilter watches the client too
// and keyEvent doesn't ask which object owns the widget, the host still gets the keys.
QWidget* FormView::keyWidgetOf(const Object& object) const {
    auto it = bindings_.find(&object);
    if (it == bindings_.end() || it->second.keys == nullptr) {
        return client_;
    }
    return it->second.keys;
}

// Null also for a field that is bound but shows a list, as build gives such a field no edit.
QLineEdit* FormView::editOf(const host::ui::Field& field) const {
    auto it = bindings_.find(&field);
    return it == bindings_.end() ? nullptr : it->second.edit;
}

QListWidget* FormView::listOf(const host::ui::List& list) const {
    auto it = bindings_.find(&list);
    return it == bindings_.end() ? nullptr : it->second.list;
}

TextWidget* FormView::textOf(const host::ui::Text& text) const {
    auto it = bindings_.find(&text);
    return it == bindings_.end() ? nullptr : it->second.text;
}

// Makes the widgets of one object, then those of its contents inside them, and finally copies the
// object's state in. The binding has to be stored before the children are built: a list writes
// itself into its container's binding, and a caption looks up its container there to name it.
void FormView::build(Object& object, QWidget* parent) {
    Binding b;
    switch (object.kind()) {
    case Kind::Form:
        return;
    case Kind::Page:
    case Kind::Box:
        b.surface = new Surface(parent);
        b.outer = b.inner = b.surface;
        break;
    case Kind::Field: {
        auto& field = static_cast<host::ui::Field&>(object);
        b.surface = new Surface(parent);
        b.outer = b.inner = b.surface;
        // A field with a list gets no edit of its own; its key widget is set when the list is
        // built as its child.
        if (field.list() == nullptr) {
            b.editFrame = new Surface(b.surface);
            b.edit = new QLineEdit(b.editFrame);
            b.edit->setFrame(false);
            b.keys = b.edit;
            // QLineEdit emits textEdited for the user's typing but not for setText, so text that
            // applyValue writes doesn't come back to the field as an edit.
            connect(b.edit, &QLineEdit::textEdited, this,
                    [&field](const QString& text) { field.takeEditFromView(fromQString(text)); });
            watch(b.editFrame, object);
            watch(b.edit, object);
        }
        break;
    }
    case Kind::List: {
        auto& list = static_cast<host::ui::List&>(object);
        b.list = new QListWidget(parent);
        b.list->setFrameShape(QFrame::NoFrame);
        b.list->setSelectionMode(QAbstractItemView::SingleSelection);
        b.outer = b.inner = b.keys = b.list;
        connect(b.list, &QListWidget::currentRowChanged, this, [this, &list](int row) {
            // syncing_ is set while the view itself fills the list or moves its row, which would
            // otherwise reach the host as the user's choice. Rows count from 0 and host selections
            // from 1, so row 2 is reported as 3 and Qt's -1 for no row as 0.
            if (!syncing_) {
                list.takeSelectionFromView(row + 1);
            }
        });
        // A scrolling view gets its mouse events on the viewport, so that is watched as well as
        // the list widget.
        watch(b.list->viewport(), object);
        if (Object* container = object.container(); container->kind() == Kind::Field) {
            // Keys meant for the field go to its list from now on. The list must have a container,
            // which the condition above reads without a null test.
            bindings_[container].keys = b.list;
        }
        break;
    }
    case Kind::Button: {
        auto* button = new QPushButton(parent);
        b.outer = b.inner = b.keys = button;
        break;
    }
    case Kind::BitmapButton:
    case Kind::Bitmap:
        b.image = new ImageWidget(parent);
        b.surface = b.image;
        b.outer = b.inner = b.image;
        break;
    case Kind::Text:
        b.text = new TextWidget(parent);
        b.surface = b.text;
        b.outer = b.inner = b.text;
        // Other texts keep a null key widget, so keyWidgetOf sends their keys to the client.
        if (static_cast<host::ui::Text&>(object).isReadByKeys()) {
            b.keys = b.text->browser();
        }
        watch(b.text->browser(), object);
        watch(b.text->browser()->viewport(), object);
        break;
    }
    if (object.kind() == Kind::Button || object.kind() == Kind::BitmapButton) {
        // Before anything asks for the widget's accessible interface, which Qt then keeps.
        pressesThroughHost(
            b.outer, [this, &object] { runtime_.input().press(object); },
            [&object] { return toQString(object.keyBinding()); });
    }
    b.outer->setObjectName(toQString(object.name()));
    watch(b.outer, object);
    // Content of a push button must not catch the mouse: the event falls through to the button,
    // and owners_ then names the button as the object that was hit.
    if (insideButton(object)) {
        b.outer->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (b.text != nullptr) {
            b.text->browser()->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
    }
    // From here the map entry is the one to change; `b` is a copy and doesn't see the keys that a
    // child list writes into the entry.
    bindings_[&object] = b;
    for (Object* child : object.contents()) {
        build(*child, b.inner);
        // A labelled box that holds a text is treated as a gauge whose value is read from that
        // text.
        if (object.kind() == Kind::Box && !object.label().empty() && child->kind() == Kind::Text) {
            showsValueOf(b.outer, bindings_[child].outer);
        }
    }
    if (b.edit != nullptr && !accessibleNameOf(object).isEmpty()) {
        labelEdit(b.edit, accessibleNameOf(object));
    }
    describe(object);
    applyLook(object);
    applyGeometry(object);
    applyValue(object);
    if (auto* list = dynamic_cast<host::ui::List*>(&object)) {
        applyItems(*list);
    }
    // All pages are built, but just the current one may show; the others wait hidden for showPage.
    const bool shown = object.kind() == Kind::Page
                           ? (&object == form_.currentPage() && object.visible())
                           : object.visible();
    bindings_[&object].outer->setVisible(shown);
}

// Several widgets can belong to one object: a field's surface, its edit frame and its edit all
// lead back to the field through owners_. Mouse tracking makes Qt report moves with no button
// down. The focus policy keeps clicks and Tab from moving the focus past the host.
void FormView::watch(QWidget* widget, Object& object) {
    widget->installEventFilter(this);
    widget->setMouseTracking(true);
    widget->setFocusPolicy(Qt::NoFocus);
    widget->setContextMenuPolicy(Qt::NoContextMenu);
    owners_[widget] = &object;
}

void FormView::applyLook(Object& object) {
    Binding& b = bindings_[&object];
    const QFont font = toFont(object.font());
    // Texts are left out because they get their look further down, through TextWidget's own
    // setLook.
    if (b.surface != nullptr && b.text == nullptr) {
        b.surface->setLook(object.colour(), object.frame());
    }
    if (auto* field = dynamic_cast<host::ui::Field*>(&object); field && b.edit) {
        b.editFrame->setLook(field->editColour(), field->editFrame());
        QPalette palette = b.edit->palette();
        // A clear edit colour makes the base transparent, so the edit frame behind it shows
        // through.
        palette.setColor(QPalette::Base, field->editColour().clear
                                             ? QColor(Qt::transparent)
                                             : toColor(field->editColour().rgb));
        b.edit->setPalette(palette);
        b.edit->setFont(font);
    }
    if (b.list != nullptr) {
        b.list->setFont(font);
        if (!object.colour().clear) {
            QPalette palette = b.list->palette();
            palette.setColor(QPalette::Base, toColor(object.colour().rgb));
            b.list->setPalette(palette);
        }
    }
    if (object.kind() == Kind::Button) {
        b.outer->setFont(font);
    }
    if (b.image != nullptr) {
        b.image->setImage(loadImage(object.image()));
        // NotSourceCopy is shown as an inverted image; other raster operations show the image as
        // loaded.
        b.image->setInverted(object.rasterOperation() == host::ui::NotSourceCopy);
    }
    if (b.text != nullptr) {
        b.text->setLook(object.colour(), object.frame());
        b.text->show(static_cast<host::ui::Text&>(object));
    }
}

// Called for new objects and again on each Geometry change. A page ignores its own position and
// sits at the client's origin, so that all pages cover the same area.
void FormView::applyGeometry(Object& object) {
    Binding& b = bindings_[&object];
    const host::ui::Rect r = object.getPosition();
    if (object.kind() == Kind::Page) {
        b.outer->setGeometry(0, 0, toPixels(r.w), toPixels(r.h));
    } else {
        b.outer->setGeometry(toPixels(r));
    }
    if (auto* field = dynamic_cast<host::ui::Field*>(&object); field && b.edit) {
        const QRect area = toPixels(field->editArea());
        b.editFrame->setGeometry(area);
        const int inset = field->editFrame().style == host::ui::FrameStyle::None
                              ? 0
                              : toPixels(field->editFrame().width);
        // The edit lies inside its frame's line: an area of 100 by 20 pixels with a frame 1 pixel
        // wide leaves 98 by 18 at (1, 1). The lower bound of 0 covers an area smaller than its
        // frame.
        b.edit->setGeometry(inset, inset, std::max(0, area.width() - 2 * inset),
                            std::max(0, area.height() - 2 * inset));
    }
}

void FormView::applyValue(Object& object) {
    Binding& b = bindings_[&object];
    if (auto* field = dynamic_cast<host::ui::Field*>(&object); field && b.edit) {
        const QString text = toQString(field->editText());
        // setText moves the cursor to the end and drops the selection, so equal text is left
        // alone. Without the test, an edit that the host reports back would disturb the user while
        // typing in the middle of a word.
        if (b.edit->text() != text) {
            b.edit->setText(text);
        }
    }
    if (b.text != nullptr) {
        // The words are not worth reading twice when nothing listens.
        const bool heard = QAccessible::isActive();
        const QString before = heard ? readableWords(*b.text) : QString();
        b.text->show(static_cast<host::ui::Text&>(object));
        // An object's accessible name and description can come from its words, so they are set
        // again before the change is announced.
        describe(object);
        if (heard) {
            textChanged(b.text, before);
        }
    }
}

// Sets the outer widget's accessible name and description. An unnamed object is taken as a
// caption, so a change of its words renames its container too.
void FormView::describe(Object& object) {
    QWidget* widget = bindings_[&object].outer;
    widget->setAccessibleName(accessibleNameOf(object));
    widget->setAccessibleDescription(accessibleDescriptionOf(object));
    if (object.name().empty() && object.container() != nullptr) {
        // A caption names its container.
        if (auto it = bindings_.find(object.container()); it != bindings_.end()) {
            it->second.outer->setAccessibleName(accessibleNameOf(*object.container()));
        }
    }
}

// Compares item by item and refills the widget only on a difference, so an unchanged list keeps
// its scroll position. syncing_ covers the refill because clear and addItem can move the current
// row. The selection is applied afterwards in either case, since a refill loses it.
void FormView::applyItems(host::ui::List& list) {
    QListWidget* widget = bindings_[&list].list;
    syncing_ = true;
    const auto& items = list.items();
    bool same = widget->count() == static_cast<int>(items.size());
    for (int i = 0; same && i < widget->count(); ++i) {
        same = widget->item(i)->text() == toQString(items[static_cast<std::size_t>(i)]);
    }
    if (!same) {
        widget->clear();
        for (const std::string& item : items) {
            widget->addItem(toQString(item));
        }
    }
    syncing_ = false;
    applySelection(list);
}

void FormView::applySelection(host::ui::List& list) {
    QListWidget* widget = bindings_[&list].list;
    // Host positions run from 1 to count: with three items, selection 2 is row 1, while 0 or 4
    // gives -1, which leaves no row current.
    const int row =
        list.selection() >= 1 && list.selection() <= list.count() ? list.selection() - 1 : -1;
    if (widget->currentRow() != row) {
        syncing_ = true;
        widget->setCurrentRow(row);
        syncing_ = false;
    }
}

// Entry point for the host's change reports. Reports for a closing window or an object without
// widgets are dropped. Items and Selection must come from a List, as the cast isn't checked.
void FormView::changed(Object& object, Change what) {
    if (!window_ || closing_ || bindings_.find(&object) == bindings_.end()) {
        return;
    }
    switch (what) {
    case Change::Geometry:
        applyGeometry(object);
        break;
    case Change::Visible:
        bindings_[&object].outer->setVisible(
            object.kind() == Kind::Page ? (&object == form_.currentPage() && object.visible())
                                        : object.visible());
        break;
    case Change::Look:
    case Change::RasterOp:
        applyLook(object);
        break;
    case Change::Value:
    case Change::EditText:
    case Change::Text:
        applyValue(object);
        break;
    case Change::Items:
        applyItems(static_cast<host::ui::List&>(object));
        break;
    case Change::Selection:
        applySelection(static_cast<host::ui::List&>(object));
        break;
    }
}

// Walks all pages so that the one shown before is hidden in the same pass; a page that isn't
// visible itself stays hidden even when it is asked for.
void FormView::showPage(host::ui::Page& page) {
    if (!window_ || closing_) {
        return;
    }
    for (int n = 1; n <= form_.pageCount(); ++n) {
        host::ui::Page* p = form_.pageNumber(n);
        bindings_[p].outer->setVisible(p == &page && p->visible());
    }
}

void FormView::focus(Object& object) {
    if (!window_ || closing_) {
        return;
    }
    // Calls setFocus directly, which works in spite of the NoFocus policy; that policy governs
    // just Tab and clicks.
    keyWidgetOf(object)->setFocus(Qt::OtherFocusReason);
}

host::ui::Rect FormView::outerRect() const {
    if (!window_) {
        return {};
    }
    const QRect g = window_->geometry();
    // Pixels are coarser than twips, so a rectangle read back from the window could differ from
    // the one the host set. While the window still has the geometry that the last set rectangle
    // converts to, that rectangle is returned unchanged; once the user moves or resizes the
    // window, the pixels count.
    if (hasLastSetRect_ && toPixels(lastSetRect_) == g) {
        return lastSetRect_;
    }
    const int32_t t = host::ui::TwipsPerPixel;
    return {g.x() * t, g.y() * t, g.width() * t, g.height() * t};
}

void FormView::setOuterRect(host::ui::Rect rect) {
    if (!window_) {
        return;
    }
    lastSetRect_ = rect;
    hasLastSetRect_ = true;
    window_->setGeometry(toPixels(rect));
}

void FormView::holdUpdates(bool hold) {
    if (hold) {
        pacer_.hold(this);
    } else {
        pacer_.release(this);
    }
}

void FormView::yielded() {
    pacer_.yielded();
}

// Works from the inside out: the subwindow becomes active in its MDI area and is raised among its
// siblings, then the top-level window around them is raised and activated.
void FormView::bringToTop() {
    if (!window_) {
        return;
    }
    if (QMdiArea* area = window_->mdiArea()) {
        area->setActiveSubWindow(window_);
    }
    window_->raise();
    if (QWidget* top = window_->window()) {
        top->raise();
        top->activateWindow();
    }
}

void FormView::closeWindow() {
    if (!window_ || closing_) {
        return;
    }
    // Set before close(), so that the Close event finds closing_ true in eventFilter and doesn't
    // call form_.close() a second time.
    closing_ = true;
    window_->close();
    window_->deleteLater();
}

// An empty result means that the view can't answer, because the list has no widget or the window
// is going; 0 means that the point hits no item. Otherwise the item's position counts from 1.
std::optional<int32_t> FormView::itemAt(const host::ui::List& list,
                                        host::ui::Point formPoint) const {
    QListWidget* widget = listOf(list);
    if (widget == nullptr || !window_ || closing_) {
        return std::nullopt;
    }
    // Page-area twips, as the mouse events give them.
    const QPoint pixel(formPoint.x / host::ui::TwipsPerPixel,
                       formPoint.y / host::ui::TwipsPerPixel);
    // QListWidget::itemAt expects viewport coordinates, so the client point is mapped first; the
    // answer thereby follows the list's scrolling.
    const QListWidgetItem* item = widget->itemAt(widget->viewport()->mapFrom(client_, pixel));
    return item != nullptr ? widget->row(item) + 1 : 0;
}

// The reverse of itemAt: gives a point in page-area twips at which the item can be clicked.
// Positions outside 1 to count give an empty result.
std::optional<host::ui::Point> FormView::itemCentre(host::ui::List& list, int32_t position) {
    QListWidget* widget = listOf(list);
    if (widget == nullptr || !window_ || closing_ || position < 1 || position > widget->count()) {
        return std::nullopt;
    }
    QListWidgetItem* item = widget->item(position - 1);
    // Scrolling comes first, as the item's rectangle depends on the scroll position and may lie
    // outside the viewport before.
    widget->scrollToItem(item);
    const QPoint pixel = widget->viewport()->mapTo(client_, widget->visualItemRect(item).center());
    return host::ui::Point{pixel.x() * host::ui::TwipsPerPixel,
                           pixel.y() * host::ui::TwipsPerPixel};
}

// Sends an event to the widget for its own handling. While passing_ is set, eventFilter lets
// everything by, so the event doesn't come round to the host again. The earlier value is put back
// because one pass can run inside another.
void FormView::pass(QObject* receiver, QEvent* event) {
    QEvent* saved = passing_;
    passing_ = event;
    QCoreApplication::sendEvent(receiver, event);
    passing_ = saved;
}

// Returning true keeps an event from the widget, false lets Qt deliver it. The order of the tests
// matters: events being passed on go first, then closing, then input that must wait, and what is
// left is sorted by type.
bool FormView::eventFilter(QObject* watched, QEvent* event) {
    if (passing_ != nullptr) {
        // The widget's own handling of an event the host let through.
        return false;
    }
    if (event->type() == QEvent::Close && watched == window_) {
        if (!closing_ && formAlive_ && runtime_.input().mustWait()) {
            // A close request waits for the running handler, as the user's other input does.
            event->ignore();
            // Closing again later sends a new Close event through this filter, which by then may
            // go ahead. The lambda holds the window pointer instead of `this` and tests it, as the
            // window can be gone when its turn comes.
            runtime_.input().deliverLater(form_, [window = window_] {
                if (window) {
                    window->close();
                }
            });
            return true;
        }
        if (!closing_ && formAlive_) {
            // Closing the window ends the form, which then closes the window for good.
            form_.close();
        }
        return false;
    }
    // closing_ is tested first because form_ may already be destroyed when it is set.
    if (closing_ || !form_.isOpen()) {
        return false;
    }
    if (isUserInput(*event) && runtime_.input().mustWait()) {
        keepForLater(watched, *event);
        return true;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        auto it = owners_.find(watched);
        // The client and the subwindow have no owner entry, so Qt handles the mouse on them as
        // usual.
        if (it == owners_.end()) {
            return false;
        }
        return mouseEvent(watched, event, *it->second);
    }
    case QEvent::KeyPress:
        return keyEvent(watched, event);
    case QEvent::Leave:
        // Leaving a child widget for another part of the form doesn't count; the host is told when
        // the pointer leaves the client.
        if (watched == client_) {
            runtime_.input().mouseLeft(form_);
        }
        return false;
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

// Lists what is held back while a handler runs. Key releases and the wheel are included although
// eventFilter otherwise leaves them to the widget, so that they don't overtake a press that is
// waiting.
bool FormView::isUserInput(const QEvent& event) {
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

// Input that reaches a widget while a handler yields (the window system holds back its own,
// but Qt and programs send some straight to widgets) is sent again once the handler returns: a
// key to whatever then has the keys, as a typed-ahead key goes, the rest to where it came.
void FormView::keepForLater(QObject* watched, const QEvent& event) {
    // Qt's event doesn't outlive this call, so a clone is kept; shared ownership lets the lambda
    // be copied.
    std::shared_ptr<QEvent> copy(event.clone());
    const bool isKey = event.type() == QEvent::KeyPress || event.type() == QEvent::KeyRelease;
    runtime_.input().deliverLater(
        form_, [this, receiver = QPointer<QObject>(watched), copy, isKey] {
            QObject* target = receiver.data();
            if (isKey && window_ && !closing_ && form_.isOpen()) {
                // The focus is looked up at delivery, not now: if the running handler moves it to
                // another field, the waiting key goes to that field.
                target = form_.focused() != nullptr ? keyWidgetOf(*form_.focused()) : client_;
            }
            if (target != nullptr) {
                // This runs through eventFilter once more, so the host gets the event as new
                // input, or keeps it again if it still has to wait.
                QCoreApplication::sendEvent(target, copy.get());
            }
        });
}

// Translates the event, offers it to the host and lets the widget act when the host calls back. A
// double click counts as a further MouseDown. Buttons other than left and right return false and
// stay with Qt.
bool FormView::mouseEvent(QObject* watched, QEvent* event, Object& object) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    EventKind kind;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (mouse->button() == Qt::LeftButton) {
            kind = EventKind::MouseDown;
        } else if (mouse->button() == Qt::RightButton) {
            kind = EventKind::MouseRightDown;
        } else {
            return false;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::LeftButton) {
            kind = EventKind::MouseUp;
        } else if (mouse->button() == Qt::RightButton) {
            kind = EventKind::MouseRightUp;
        } else {
            return false;
        }
        break;
    default:
        kind = EventKind::MouseMove;
        break;
    }
    // Taken from the global position because the event's local one is relative to the widget that
    // was hit, while the host expects one origin for all objects.
    const QPoint pixel = client_->mapFromGlobal(mouse->globalPosition().toPoint());
    const host::ui::Point formPoint{pixel.x() * host::ui::TwipsPerPixel,
                                    pixel.y() * host::ui::TwipsPerPixel};
    // The callback holds Qt's own event, so it can be used only while this call runs.
    const bool ran = runtime_.input().mouse(kind, object, formPoint,
                                            inputState(mouse->modifiers(), mouse->buttons()),
                                            [this, watched, event] { pass(watched, event); });
    // window_ and closing_ are tested anew here and below, since the host's handler may have
    // closed the form in the meantime.
    if (!ran && kind == EventKind::MouseUp && window_ && !closing_) {
        // A refused release must not leave a push button drawn down.
        if (auto* button = qobject_cast<QAbstractButton*>(widgetOf(object))) {
            button->setDown(false);
        }
    }
    // After a press the Qt focus is brought back in line with the object the host has focused,
    // whatever the widget's own handling did to it.
    if (kind == EventKind::MouseDown && window_ && !closing_ && form_.focused() != nullptr) {
        QWidget* keys = keyWidgetOf(*form_.focused());
        if (QApplication::focusWidget() != keys) {
            keys->setFocus(Qt::OtherFocusReason);
        }
    }
    // Accepting the event and returning true ends it here; an event left unaccepted could be
    // offered to the parent widget and reach the host twice.
    event->accept();
    return true;
}

// Gives the host the key's character, name and modifiers; the widget acts on the key when the host
// calls back with the text to type.
bool FormView::keyEvent(QObject* watched, QEvent* event) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (isModifierKey(key->key())) {
        return false;
    }
    const std::string character = keyCharacter(*key);
    const QString originalText = key->text();
    runtime_.input().key(form_, character, keyName(key->key()),
                         inputState(key->modifiers(), Qt::NoButton),
                         [this, watched, key, originalText](const std::string& typed) {
                             const QString text = toQString(typed);
                             // Empty or unchanged text means that the original event will do,
                             // which also serves keys that type nothing, such as the arrows. If
                             // the host turns "a" into "A", the widget gets a new event with the
                             // same key but the text "A".
                             if (typed.empty() || text == originalText) {
                                 pass(watched, key);
                                 return;
                             }
                             QKeyEvent replaced(key->type(), key->key(), key->modifiers(), text,
                                                key->isAutoRepeat(), key->count());
                             pass(watched, &replaced);
                         });
    event->accept();
    return true;
}

} // namespace host::qt
