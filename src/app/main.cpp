#include "app/StartForm.h"
#include "host/qt/Host.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    host::qt::Host host;
    host.window().show();
    auto form = app::makeStartForm();
    host.show(*form);
    return QApplication::exec();
}
