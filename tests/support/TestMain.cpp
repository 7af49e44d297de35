#include <QApplication>
#include <QLocale>
#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>

// Every test runs with real widgets on the offscreen platform and a pinned locale, so that
// results never depend on the machine's display or language.
int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    setenv("LC_ALL", "C.UTF-8", 1);
    // ctest's environment list reaches discovered tests only in part; the build directory is
    // also known when the test is built.
    if (std::getenv("DDEXPORT_BUILD_DIR") == nullptr) {
        setenv("DDEXPORT_BUILD_DIR", DDEXPORT_DEFAULT_BUILD_DIR, 1);
    }
    std::setlocale(LC_ALL, "C.UTF-8");
    QLocale::setDefault(QLocale::c());
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
