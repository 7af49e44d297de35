// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/ui/Object.h"

#include "host/ui/Form.h"
#include "host/ui/Runtime.h"
#include "host/ui/View.h"

#include <algorithm>
#include <cctype>

namespace host::ui {

Object::Object(Kind kind) : kind_(kind) {}

Object::~Object() = default;

Form& Object::form() const {
    if (form_ == nullptr) {
        throw std::logic_error("object " + name_ + " belongs to no form");
    }
    return *form_;
}

// The walk starts at the object itself, so a page returns itself. The const_cast is needed because
// the walk runs over const pointers while callers get a page they may change.
Page* Object::page() const {
    for (const Object* o = this; o != nullptr; o = o->container_) {
        if (o->kind_ == Kind::Page) {
            return static_cast<Page*>(const_cast<Object*>(o));
        }
    }
    return nullptr;
}

bool Object::isWithin(const Object& other) const {
    for (const Object* o = this; o != nullptr; o = o->container_) {
        if (o == &other) {
            return true;
        }
    }
    return false;
}

namespace {
// Folds only the ASCII letters A to Z, so the result does not depend on the locale; other bytes
// must match exactly.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) {
                   return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}
} // namespace

// The form's own name is tried first and so hides an object of the same name. An empty name is
// refused up front, since several objects may be unnamed and the first of them would otherwise
// match.
Object* Object::find(std::string_view name) const {
    if (name.empty()) {
        return nullptr;
    }
    Form& f = form();
    if (sameName(f.name(), name)) {
        return &f;
    }
    for (Object* o : f.objects()) {
        if (sameName(o->name(), name)) {
            return o;
        }
    }
    return nullptr;
}

Rect Object::getPosition() const {
    return rect_;
}

void Object::setPosition(Rect rect) {
    // Negative sizes become 0 before the comparison, so asking twice for the same negative size
    // notifies once at most.
    rect.w = std::max(rect.w, 0);
    rect.h = std::max(rect.h, 0);
    if (rect == rect_) {
        return;
    }
    rect_ = rect;
    notify(Change::Geometry);
}

Point Object::size() const {
    const Rect r = getPosition();
    return {r.w, r.h};
}

// Goes through the virtual getPosition and setPosition, so that a form resizes its outer window
// rectangle and not the rect_ of the base class.
void Object::setSize(Point size) {
    const Rect r = getPosition();
    setPosition(Rect{r.x, r.y, size.x, size.y});
}

// Adds up the offsets of the containers until a page or the form ends the recursion with origin 0,
// 0; a page's own x and y are left out. A field at 100, 50 in a box at 200, 300 on a page
// therefore lies at 300, 350.
Rect Object::formRect() const {
    if (kind_ == Kind::Form) {
        const Point s = static_cast<const Form*>(this)->pageAreaSize();
        return {0, 0, s.x, s.y};
    }
    if (kind_ == Kind::Page) {
        return {0, 0, rect_.w, rect_.h};
    }
    Rect r = rect_;
    if (container_ != nullptr) {
        const Rect outer = container_->formRect();
        r.x += outer.x;
        r.y += outer.y;
    }
    return r;
}

void Object::setVisible(bool visible) {
    if (visible == visible_) {
        return;
    }
    visible_ = visible;
    notify(Change::Visible);
}

// Every object on the way up must be visible, and the walk is decided at the page, which must be
// the current one. A chain that ends without a page counts as showing only when the object is the
// form itself.
bool Object::isShowing() const {
    for (const Object* o = this; o != nullptr; o = o->container_) {
        if (!o->visible_) {
            return false;
        }
        if (o->kind_ == Kind::Page) {
            return form_ != nullptr && form_->currentPage() == o;
        }
    }
    return kind_ == Kind::Form;
}

void Object::setColour(Colour colour) {
    if (colour == colour_) {
        return;
    }
    colour_ = colour;
    notify(Change::Look);
}

void Object::setFrame(Frame frame) {
    if (frame == frame_) {
        return;
    }
    frame_ = frame;
    notify(Change::Look);
}

void Object::setFont(Font font) {
    if (font == font_) {
        return;
    }
    font_ = std::move(font);
    notify(Change::Look);
}

void Object::setAlignment(Alignment alignment) {
    if (alignment == alignment_) {
        return;
    }
    alignment_ = alignment;
    notify(Change::Look);
}

void Object::setHotKeyIndex(int index) {
    if (index == hotKeyIndex_) {
        return;
    }
    hotKeyIndex_ = index;
    notify(Change::Look);
}

void Object::setImage(std::string image) {
    if (image == image_) {
        return;
    }
    image_ = std::move(image);
    notify(Change::Look);
}

void Object::setRasterOperation(RasterOperation operation) {
    if (operation == rasterOperation_) {
        return;
    }
    rasterOperation_ = operation;
    notify(Change::RasterOp);
}

// Kinds without a value ignore the assignment; List, Field and Text override this.
void Object::setValue(const std::string&) {}

bool Object::moveTo() {
    Form& f = form();
    if (f.runtimeIfOpen() == nullptr) {
        // Before the form opens the focus is only recorded.
        Object* target = this;
        // The focus belongs to a field as a whole, so an object directly inside one, such as its
        // list, hands it to the field.
        if (container_ != nullptr && container_->kind_ == Kind::Field) {
            target = container_;
        }
        f.active_ = target;
        // A target without a page, such as the form itself, leaves the current page as it was.
        f.currentPage_ = target->page() ? target->page() : f.currentPage_;
        return true;
    }
    return f.runtimeIfOpen()->dispatcher().moveFocus(*this, ProgramMove);
}

Object* Object::active() const {
    return form().focused();
}

bool Object::hasMouse() const {
    Point p;
    // The order matters: runtime() throws while the form is not open, so that case is ruled out
    // first. mousePoint must also succeed before p is used.
    if (form().runtimeIfOpen() == nullptr || !runtime().input().mousePoint(form(), p)) {
        return false;
    }
    return isShowing() && formRect().contains(p);
}

void Object::mouseClick() {
    const Rect r = formRect();
    runtime().input().sendMouseClick(*this, Point{r.x + r.w / 2, r.y + r.h / 2}, {});
}

void Object::setTimer(int32_t milliseconds, Ticks repeat) {
    runtime().setTimer(*this, milliseconds, repeat);
}

// Does nothing while the form is not open, unlike setTimer, which throws then.
void Object::killTimer() {
    if (form().runtimeIfOpen() != nullptr) {
        runtime().killTimer(*this);
    }
}

bool Object::hasTimer() const {
    return form().runtimeIfOpen() != nullptr && runtime().hasTimer(*this);
}

Runtime& Object::runtime() const {
    Runtime* r = form().runtimeIfOpen();
    if (r == nullptr) {
        throw std::logic_error("the form of " + name_ + " is not open");
    }
    return *r;
}

void Object::message(const std::string& text) const {
    runtime().message(text);
}

void Object::msgStop(const std::string& title, const std::string& text) const {
    runtime().msgStop(title, text);
}

void Object::msgInfo(const std::string& title, const std::string& text) const {
    runtime().msgInfo(title, text);
}

void Object::beep() const {
    runtime().beep();
}

void Object::announce(const std::string& text) const {
    runtime().announce(text);
}

void Object::setMouseShape(MouseShape shape) const {
    runtime().setMouseShape(shape);
}

void Object::delayScreenUpdates(bool hold) const {
    runtime().delayScreenUpdates(hold);
}

// A binding set explicitly wins. Otherwise the first unnamed text directly inside with a valid
// hot-key index supplies the letter: caption "Save" with index 0 gives "Alt+S".
std::string Object::keyBinding() const {
    if (!keyBinding_.empty()) {
        return keyBinding_;
    }
    for (const Object* child : contents_) {
        const std::string caption = child->value();
        const int hot = child->hotKeyIndex();
        if (child->kind() == Kind::Text && child->name().empty() && hot >= 0 &&
            static_cast<std::size_t>(hot) < caption.size()) {
            // std::toupper is undefined for negative values other than EOF, which a plain char can
            // hold, hence the unsigned type.
            const auto letter = static_cast<unsigned char>(caption[static_cast<std::size_t>(hot)]);
            return std::string("Alt+") + static_cast<char>(std::toupper(letter));
        }
    }
    return {};
}

void Object::sleep(int32_t milliseconds) const {
    runtime().sleep(milliseconds);
}

// The setters here store the new state before calling this, so the view and then the listener can
// read it from the object. An object that belongs to no form tells nobody.
void Object::notify(Change change) {
    if (form_ != nullptr && form_->view() != nullptr) {
        form_->view()->changed(*this, change);
    }
    if (form_ != nullptr && form_->changeListener_) {
        form_->changeListener_(*this, change);
    }
}

// Found by comparing pointers with the form's pages; 0 means the form does not list this page.
int Page::number() const {
    const Form& f = form();
    for (int n = 1; n <= f.pageCount(); ++n) {
        if (f.pageNumber(n) == this) {
            return n;
        }
    }
    return 0;
}

void List::setCount(int32_t count) {
    count = std::max(count, 0);
    if (count == this->count()) {
        return;
    }
    items_.resize(static_cast<std::size_t>(count));
    // The selection follows the end of a shortened list: with item 5 of 5 selected, a count of 3
    // moves it to 3, and a count of 0 to 0.
    if (selection_ > count) {
        selection_ = count;
    }
    notify(Change::Items);
}

// The position is deliberately not checked against the count: setValue appends when it stands at
// count + 1.
void List::setSelection(int32_t position) {
    if (position == selection_) {
        return;
    }
    selection_ = position;
    notify(Change::Selection);
}

std::string List::value() const {
    if (selection_ < 1 || selection_ > count()) {
        return {};
    }
    return items_[static_cast<std::size_t>(selection_ - 1)];
}

void List::setValue(const std::string& value) {
    const bool valid = selection_ >= 1 && selection_ <= count();
    // An empty value erases and never appends, so at a position outside the list, count + 1
    // included, it does nothing.
    if (value.empty()) {
        if (!valid) {
            return;
        }
        items_.erase(items_.begin() + (selection_ - 1));
        // Only erasing the last item moves the position: of three items, erasing the third leaves
        // 2 selected, while erasing the second keeps 2, now the former third.
        if (selection_ > count()) {
            selection_ = count();
        }
        notify(Change::Items);
        return;
    }
    if (valid) {
        std::string& item = items_[static_cast<std::size_t>(selection_ - 1)];
        if (item != value) {
            item = value;
            notify(Change::Items);
        }
    } else if (selection_ == count() + 1) {
        // The position is not changed, as it already equals the number of the item added here.
        items_.push_back(value);
        notify(Change::Items);
    }
}

// Sends no notification, because the view already shows this position.
void List::takeSelectionFromView(int32_t position) {
    selection_ = position;
}

std::string Field::value() const {
    if (List* l = list()) {
        return l->value();
    }
    return value_;
}

void Field::setValue(const std::string& value) {
    if (List* l = list()) {
        l->setValue(value);
        return;
    }
    // Both texts are compared, so that setting the unchanged value still drops an edit in progress
    // and makes the view show the value again.
    if (value == value_ && editText_ == value) {
        return;
    }
    value_ = value;
    editText_ = value;
    notify(Change::Value);
}

// Looks only at direct contents and returns the first list. Its presence is what makes value and
// setValue work on the list's current item instead of value_.
List* Field::list() const {
    for (Object* o : contents()) {
        if (o->kind() == Kind::List) {
            return static_cast<List*>(o);
        }
    }
    return nullptr;
}

// Sends no notification, since the text comes from the view; setEditText is the counterpart that
// tells the view.
void Field::takeEditFromView(const std::string& text) {
    editText_ = text;
}

void Field::setEditText(const std::string& text) {
    if (text == editText_) {
        return;
    }
    editText_ = text;
    notify(Change::EditText);
}

// Writes value_ directly, without the detour to an inner list that setValue takes. After typing,
// editText_ may already equal the new value while value_ does not, so both must match before the
// call can be skipped.
void Field::commit(const std::string& value) {
    if (value == value_ && editText_ == value) {
        return;
    }
    value_ = value;
    editText_ = value;
    notify(Change::Value);
}

// Coordinates are relative to the field, so the default area starts at 0, 0 whatever the field's
// own position.
Rect Field::editArea() const {
    if (hasEditArea_) {
        return editArea_;
    }
    const Rect r = getPosition();
    return {0, 0, r.w, r.h};
}

// Notifies on every call, even with unchanged arguments.
void Field::setEditArea(Rect area, Colour colour, Frame frame) {
    hasEditArea_ = true;
    editArea_ = area;
    editColour_ = colour;
    editFrame_ = frame;
    notify(Change::Look);
}

namespace {
std::string plainText(const RichText& text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The line feed goes between paragraphs only, so the plain text does not end in an extra
        // one.
        if (i != 0) {
            plain += '\n';
        }
        for (const TextRun& run : text[i].runs) {
            plain += run.text;
        }
    }
    return plain;
}
} // namespace

void Text::setValue(const std::string& value) {
    // Equal text is skipped only when no formatting is present; otherwise setting the same words
    // must still remove the formatting.
    if (value == text_ && richText_.empty()) {
        return;
    }
    text_ = value;
    richText_.clear();
    notify(Change::Text);
}

void Text::setRichText(RichText text) {
    if (text == richText_) {
        return;
    }
    richText_ = std::move(text);
    // The plain form is derived after the move and from the stored member, because the parameter
    // no longer holds the text. It keeps value() in step with the formatted text.
    text_ = plainText(richText_);
    notify(Change::Text);
}

// A failed lookup also clears an earlier binding, so the reference does not go on pointing at the
// previous object.
bool UIObject::attach(const Object& context, std::string_view name) {
    object_ = context.find(name);
    return object_ != nullptr;
}

// operator* goes through here as well, so both forms of access throw on an unbound reference;
// get() returns nullptr instead.
Object* UIObject::operator->() const {
    if (object_ == nullptr) {
        throw std::logic_error("UI object reference is not attached");
    }
    return object_;
}

void Application::bringToTop() {
    runtime_->bringToTop();
}

} // namespace host::ui
