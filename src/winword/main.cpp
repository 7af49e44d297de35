#include "winword/WinwordApp.h"

int main(int argc, char** argv) {
    return winword::runWinword(argc, argv);
}
