/*
 * Builds the form from a single layout row, a light grey page, and passes its ownership to the
 * caller.
 */
#include "app/StartForm.h"

namespace app {

std::unique_ptr<host::ui::Form> makeStartForm() {
    auto form = std::make_unique<host::ui::Form>("Untitled");
    host::ui::LayoutRow page;
    page.kind = host::ui::Kind::Page;
    page.name = "pgMain";
    page.w = 8340;
    page.h = 3450;
    page.colour = host::ui::Colour::of(host::ui::LightGray);
    form->build({page});
    return form;
}

} // namespace app
