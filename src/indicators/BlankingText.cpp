#include "indicators/BlankingText.h"

namespace tool {

void BlankingText::open(host::ui::Event&) {
    setValue("");
}

} // namespace tool
