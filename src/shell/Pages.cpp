#include "shell/Pages.h"

#include "indicators/StatusLight.h"
#include "shell/ExportForm.h"

namespace tool {

using namespace host::ui;

void PgMain::open(Event& event) {
    // Everything on the page opens first, the light included, whose own open turns it gray.
    event.doDefault();
    get<StatusLight>("boxStatusLight").Lights(Green, "ON");
    formAs<ExportForm>().lCheckValid = true;
}

} // namespace tool
