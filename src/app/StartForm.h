#pragma once

#include "host/ui/Form.h"

#include <memory>

namespace app {

// The form the host opens at start: one empty page.
std::unique_ptr<host::ui::Form> makeStartForm();

} // namespace app
