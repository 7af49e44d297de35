// Compiled with the include paths of the export form's library, which must not reach Qt: the
// build of this file is expected to fail on the include below.
#include <QString>

int main() {
    return QString().size();
}
