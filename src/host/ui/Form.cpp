// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/ui/Form.h"

#include "host/ui/Runtime.h"
#include "host/ui/View.h"

#include <algorithm>
#include <stdexcept>

namespace host::ui {

namespace {

// Builds a form's object tree from layout rows and answers for its pages, window rectangle and hit
// tests. build() adds the rows in order and then tells the new objects that they are built; owned_
// keeps them alive while the other lists hold plain pointers. A view and a runtime are both
// optional: without a view the form keeps its own rectangle, and without a runtime page changes
// send no events.
std::unique_ptr<Object> plainObject(Kind kind) {
    switch (kind) {
    case Kind::Page:
        return std::make_unique<Page>();
    case Kind::Box:
        return std::make_unique<Box>();
    case Kind::Field:
        return std::make_unique<Field>();
    case Kind::List:
        return std::make_unique<List>();
    case Kind::Button:
        return std::make_unique<Button>();
    case Kind::BitmapButton:
        return std::make_unique<BitmapButton>();
    case Kind::Bitmap:
        return std::make_unique<Bitmap>();
    case Kind::Text:
        return std::make_unique<Text>();
    case Kind::Form:
        break;
    }
    throw std::invalid_argument("a layout row cannot make a form");
}

// Frame and caption of a form window without a view, in twips.
constexpr int32_t HeadlessFrame = 4 * TwipsPerPixel;
constexpr int32_t HeadlessCaption = 20 * TwipsPerPixel;

} // namespace

Form::Form(std::string title) : Object(Kind::Form), title_(std::move(title)) {
    // The form is its own form, so the dispatcher can call form() on any target, the form
    // included.
    form_ = this;
}

Form::~Form() {
    // close() has already told the runtime about a closed form, so closing() is not called again
    // for it.
    if (runtime_ != nullptr && state_ != State::Closed) {
        runtime_->closing(*this);
    }
    if (view_ != nullptr) {
        view_->formDestroyed();
    }
}

void Form::build(const std::vector<LayoutRow>& rows) {
    // Starting at the old count keeps a second build() from calling built() again on earlier
    // objects.
    const std::size_t first = objects_.size();
    for (const LayoutRow& row : rows) {
        add(row);
    }
    // Only now is every object there to be looked up.
    for (std::size_t i = first; i < objects_.size(); ++i) {
        objects_[i]->built();
    }
}

Object& Form::add(const LayoutRow& row) {
    // Unnamed objects may repeat; only names that can be looked up must be unique.
    if (!row.name.empty() && find(row.name) != nullptr) {
        throw std::invalid_argument("duplicate object name " + row.name);
    }
    Object* container = this;
    // A page hangs directly on the form, whatever container its row names. Anything else needs a
    // container other than the form, from an earlier row.
    if (row.kind != Kind::Page) {
        container = find(row.container);
        if (container == nullptr || container == this) {
            throw std::invalid_argument("no container " + row.container + " for " + row.name);
        }
    }
    std::unique_ptr<Object> object = row.make ? row.make() : plainObject(row.kind);
    // The kind must be right because a page is later cast without a check. The test runs before
    // the object is linked in, so a refused row leaves the lists unchanged.
    if (!object || object->kind() != row.kind) {
        throw std::invalid_argument("the class of " + row.name + " is not a " + kindName(row.kind));
    }
    Object& o = *object;
    o.name_ = row.name;
    o.form_ = this;
    o.container_ = container;
    o.rect_ = Rect{row.x, row.y, std::max(row.w, 0), std::max(row.h, 0)};
    o.colour_ = row.colour;
    o.frame_ = row.frame;
    o.font_ = row.font;
    o.alignment_ = row.alignment;
    o.hotKeyIndex_ = row.hotKeyIndex;
    o.image_ = row.image;
    o.visible_ = row.visible;
    o.label_ = row.label;
    if (auto* text = dynamic_cast<Text*>(&o)) {
        text->setValue(row.text);
        text->readByKeys_ = row.readByKeys;
        if (!row.richText.empty()) {
            text->setRichText(row.richText);
        }
    } else if (auto* field = dynamic_cast<Field*>(&o)) {
        field->commit(row.text);
        if (const auto& area = row.editArea) {
            field->setEditArea(Rect{area->x, area->y, area->w, area->h}, area->colour, area->frame);
        }
    }
    // The order of rows matters later: in deepestAt() the later of two overlapping objects wins.
    container->contents_.push_back(&o);
    objects_.push_back(&o);
    if (o.kind() == Kind::Page) {
        pages_.push_back(static_cast<Page*>(&o));
        if (currentPage_ == nullptr) {
            currentPage_ = pages_.back();
        }
    }
    // Moving the owner does not move the object, so the pointers stored above and the returned
    // reference stay valid.
    owned_.push_back(std::move(object));
    return o;
}

void Form::setEditArea(const EditAreaRow& row) {
    auto* field = dynamic_cast<Field*>(find(row.field));
    if (field == nullptr) {
        throw std::invalid_argument("no field " + row.field + " for an edit area");
    }
    field->setEditArea(Rect{row.x, row.y, row.w, row.h}, row.colour, row.frame);
}

Page* Form::pageNumber(int number) const {
    // Tested before the cast below, where 0 - 1 would otherwise become a huge index.
    if (number < 1 || number > pageCount()) {
        return nullptr;
    }
    return pages_[static_cast<std::size_t>(number - 1)];
}

int Form::currentPageNumber() const {
    return currentPage_ ? currentPage_->number() : 0;
}

bool Form::moveToPage(int number) {
    // With a runtime the change is a focus move instead, which handlers can refuse.
    if (runtime_ == nullptr) {
        if (Page* p = pageNumber(number)) {
            currentPage_ = p;
            return true;
        }
        return false;
    }
    return runtime_->dispatcher().moveToPage(*this, number, ProgramMove);
}

Rect Form::getPosition() const {
    if (view_ != nullptr) {
        return view_->outerRect();
    }
    if (outerRectSet_) {
        return outerRect_;
    }
    const Point area = pageAreaSize();
    // The frame counts on both sides and the caption once: a form without pages is 8 pixels wide
    // and 28 high, in twips.
    return {0, 0, area.x + 2 * HeadlessFrame, area.y + 2 * HeadlessFrame + HeadlessCaption};
}

void Form::setPosition(Rect rect) {
    rect.w = std::max(rect.w, 0);
    rect.h = std::max(rect.h, 0);
    // While a view exists it holds the rectangle, and outerRect_ is left as it was.
    if (view_ != nullptr) {
        if (view_->outerRect() != rect) {
            view_->setOuterRect(rect);
        }
        return;
    }
    outerRect_ = rect;
    outerRectSet_ = true;
}

Point Form::pageAreaSize() const {
    Point size;
    for (const Page* p : pages_) {
        const Rect r = p->getPosition();
        // Each axis is taken separately: pages of 400 by 300 and 200 by 500 give 400 by 500.
        size.x = std::max(size.x, r.w);
        size.y = std::max(size.y, r.h);
    }
    return size;
}

void Form::close() {
    if (state_ == State::Closed) {
        return;
    }
    // Set before the calls below, so that a close() made from within them returns at once.
    state_ = State::Closed;
    if (runtime_ != nullptr) {
        runtime_->closing(*this);
    }
    if (view_ != nullptr) {
        view_->closeWindow();
    }
}

void Form::bringToTop() {
    if (view_ != nullptr) {
        view_->bringToTop();
    }
}

namespace {
Object* deepestAt(Object& container, Point formPoint) {
    const auto& contents = container.contents();
    // Goes backward so that the last object added is found first. A child is reached only through
    // containers that are visible and contain the point.
    for (auto it = contents.rbegin(); it != contents.rend(); ++it) {
        Object* child = *it;
        if (child->visible() && child->formRect().contains(formPoint)) {
            return deepestAt(*child, formPoint);
        }
    }
    return &container;
}
} // namespace

Object* Form::objectAt(Point formPoint) const {
    // Only the current page is searched; a point on it that hits no child gives the page itself.
    if (currentPage_ == nullptr || !currentPage_->visible() ||
        !currentPage_->formRect().contains(formPoint)) {
        return nullptr;
    }
    return deepestAt(*currentPage_, formPoint);
}

} // namespace host::ui
