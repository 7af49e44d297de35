#pragma once

namespace winword {

// The whole program: comes up listening on the WINWORD socket before anything else, serves
// until it is closed or sent SIGTERM, SIGINT or SIGHUP, then saves what is unsaved.
int runWinword(int argc, char** argv);

} // namespace winword
