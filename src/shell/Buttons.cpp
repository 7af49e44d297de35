#include "shell/Buttons.h"

#include "host/ui/Form.h"
#include "shell/FormLayout.h"

namespace tool {

using namespace host::ui;

void DoneButton::pushButton(Event& event) {
    event.doDefault();
    form().close();
}

void HelpButton::pushButton(Event& event) {
    event.doDefault();
    form().moveToPage(HelpPage);
}

void ReturnButton::pushButton(Event& event) {
    event.doDefault();
    form().moveToPage(MainPage);
    get("fldExportTable").moveTo();
}

} // namespace tool
