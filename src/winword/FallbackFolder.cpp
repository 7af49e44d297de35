#include "winword/FallbackFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace winword {

namespace {

std::string dataHome() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/') {
        return data;
    }
    const char* home = std::getenv("HOME");
    return home != nullptr && home[0] == '/' ? std::string(home) + "/.local/share" : "";
}

} // namespace

std::string makeFallbackFolder(std::string* error) {
    const std::string data = dataHome();
    if (data.empty()) {
        *error = "neither XDG_DATA_HOME nor HOME names a folder";
        return {};
    }
    const std::string folder = data + "/winword/unsaved";
    std::error_code failure;
    std::filesystem::create_directories(data + "/winword", failure);
    if (failure) {
        *error = "cannot make " + data + "/winword: " + failure.message();
        return {};
    }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        *error = "cannot make " + folder + ": " + std::strerror(errno);
        return {};
    }
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid()) {
        *error = folder + " is not a folder of this user's own";
        return {};
    }
    if ((info.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
        *error = "cannot make " + folder + " private: " + std::strerror(errno);
        return {};
    }
    return folder;
}

} // namespace winword
