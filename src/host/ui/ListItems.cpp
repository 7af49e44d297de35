// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/ui/ListItems.h"

#include "host/ui/Form.h"
#include "host/ui/View.h"

#include <algorithm>

namespace host::ui {

namespace {

// A row of the host's own list model: the height of a line of a list's text.
constexpr int32_t RowHeight = 16 * TwipsPerPixel;

// Rows shrink once the items no longer fit at full height: a list 900 twips high with 9 items gets
// rows of at most 100. The empty case returns early to avoid dividing by zero, and the floor of 1
// keeps the result usable as a divisor in listItemAt.
int32_t rowHeight(const List& list) {
    const int32_t count = list.count();
    if (count == 0) {
        return RowHeight;
    }
    return std::max(1, std::min(RowHeight, list.formRect().h / count));
}

} // namespace

int32_t listItemAt(const List& list, Point formPoint) {
    if (FormView* view = list.form().view()) {
        // An empty answer from the view falls through to the row model below.
        if (const std::optional<int32_t> item = view->itemAt(list, formPoint)) {
            return *item;
        }
    }
    const Rect r = list.formRect();
    if (!r.contains(formPoint)) {
        return 0;
    }
    // With rows 100 high, a point 250 below the top gives 250 / 100 + 1 = 3.
    const int32_t item = (formPoint.y - r.y) / rowHeight(list) + 1;
    return item <= list.count() ? item : 0;
}

std::optional<Point> listItemCentre(List& list, int32_t position) {
    if (position < 1 || position > list.count()) {
        return std::nullopt;
    }
    if (FormView* view = list.form().view()) {
        if (const std::optional<Point> centre = view->itemCentre(list, position)) {
            return centre;
        }
    }
    const Rect r = list.formRect();
    const int32_t h = rowHeight(list);
    return Point{r.x + r.w / 2, r.y + (position - 1) * h + h / 2};
}

} // namespace host::ui
