#pragma once

// The pages of the export form and the boxes that register the pages' hot keys.

#include "host/ui/Object.h"

namespace tool {

// pgMain, page 1: the table field, the buttons, the status light and the field chooser.
class PgMain : public host::ui::Page {
public:
    void open(host::ui::Event& event) override;
};

} // namespace tool
