#pragma once

#include "host/ui/Object.h"

namespace tool {

// A text that blanks itself when the form opens (the record count, the progress texts).
class BlankingText : public host::ui::Text {
public:
    void open(host::ui::Event& event) override;
};

} // namespace tool
