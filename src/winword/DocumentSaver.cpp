// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/DocumentSaver.h"

#include "winword/DocxEngine.h"
#include "winword/FallbackFolder.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <signal.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace winword {
namespace {

constexpr int kMaxNameTries = 1000;

std::string folderOf(const std::string& path) {
    const auto parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Moves `from` to `to` unless `to` exists. Filesystems without RENAME_NOREPLACE get the same
// guarantee from link(), which never replaces either.
int renameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    if (::link(from.c_str(), to.c_str()) != 0) {
        return errno;
    }
    ::unlink(from.c_str());
    return 0;
}

constexpr std::string_view kTemporaryPrefix = ".winword-save-";

// The process that made a temporary file of ours named `name` (".winword-save-PID-N", or that
// with the archive writer's own ".XXXXXX" or the document part's ".xml.XXXXXX" after it), or 0
// for any other name.
pid_t temporaryOwner(std::string_view name) {
    if (!name.starts_with(kTemporaryPrefix)) {
        return 0;
    }
    name.remove_prefix(kTemporaryPrefix.size());
    const auto digits = [](std::string_view text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || !digits(name.substr(0, dash)) || dash > 9) {
        return 0;
    }
    std::string_view counter = name.substr(dash + 1);
    if (const std::size_t dot = counter.find('.'); dot != std::string_view::npos) {
        std::string_view suffix = counter.substr(dot + 1);
        if (suffix.starts_with("xml.")) {
            suffix.remove_prefix(4);
        }
        if (suffix.size() != 6 ||
            suffix.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                     "0123456789") != std::string_view::npos) {
            return 0;
        }
        counter = counter.substr(0, dot);
    }
    return digits(counter) ? static_cast<pid_t>(std::stol(std::string(name.substr(0, dash)))) : 0;
}

// Creates a fresh empty file in `folder` with the mode the user's umask gives new files
// (mkstemp would make every saved document private).
bool createTemporary(const std::string& folder, std::string& path) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < kMaxNameTries; ++attempt) {
        path = folder + "/" + std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-" +
               std::to_string(counter++);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

// Writes the package under a temporary name in `folder`, then offers it to `place`, which
// renames it into its final place or gives the error.
SaveResult writeThenPlace(const DocumentImage& image, FileFormat format, const std::string& folder,
                          const std::function<SaveResult(const std::string&)>& place) {
    std::string temporary;
    if (!createTemporary(folder, temporary)) {
        return {false, {}, "cannot write in " + folder + ": " + std::strerror(errno), {}};
    }
    SaveResult result;
    if (!image.write(temporary, format, &result.error)) {
        ::unlink(temporary.c_str());
        return result;
    }
    result = place(temporary);
    if (!result.ok) {
        ::unlink(temporary.c_str());
    }
    return result;
}

// The model's content, borrowed for the length of one save.
DocxImage borrowed(const DocumentContent& content) {
    return DocxImage(std::shared_ptr<const DocumentContent>(std::shared_ptr<void>(), &content));
}

// Saves `image` under a free name in `folder`, or its rescue (see DocumentImage) once the
// image cannot be written; `rescued` (when given) tells which.
SaveResult saveRescued(const DocumentImage& image, const std::string& folder,
                       const std::string& baseName, bool* rescued = nullptr) {
    // The rescue may change when its own write fails: that failure is the word processor's loss.
    const DocumentImage* written = &image.rescue();
    SaveResult kept = saveUnderFreeName(*written, folder, baseName);
    if (!kept.ok && &image.rescue() != written) {
        written = &image.rescue();
        kept = saveUnderFreeName(*written, folder, baseName);
    }
    if (rescued != nullptr) {
        *rescued = written != &image;
    }
    return kept;
}

} // namespace

SaveResult saveInFallback(const DocumentImage& image, const std::string& fallbackFolder,
                          const std::string& baseName, SaveResult failed) {
    std::string unusable = "neither XDG_DATA_HOME nor HOME names a folder";
    if (fallbackFolder.empty() || !prepareFallbackFolder(fallbackFolder, &unusable)) {
        failed.error += "; the fallback folder cannot be used (" + unusable +
                        "), so the document stays only in winword";
        return failed;
    }
    bool rescued = false;
    const SaveResult kept = saveRescued(image, fallbackFolder, baseName, &rescued);
    if (kept.ok) {
        failed.fallbackPath = kept.path;
        failed.error += "; the document was saved as " + kept.path;
        if (rescued) {
            failed.error += " by winword's own .docx writer";
        }
        failed.error += " instead";
    } else {
        failed.error += "; nor could it be saved in the fallback folder (" + kept.error +
                        "), so it stays only in winword";
    }
    return failed;
}

SaveResult saveIncomplete(const DocumentImage& image, const std::string& fallbackFolder,
                          const std::string& baseName) {
    std::string unusable = "neither XDG_DATA_HOME nor HOME names a folder";
    if (fallbackFolder.empty() || !prepareFallbackFolder(fallbackFolder, &unusable)) {
        return {false, {}, "the fallback folder cannot be used (" + unusable + ")", {}};
    }
    return saveRescued(image, fallbackFolder, baseName + " (incomplete)");
}

std::vector<std::string> removeAbandonedTemporaries(const std::string& folder) {
    std::vector<std::string> removed;
    std::error_code failure;
    for (std::filesystem::directory_iterator it(folder, failure), end; !failure && it != end;
         it.increment(failure)) {
        const std::string name = it->path().filename().string();
        const pid_t owner = temporaryOwner(name);
        if (owner <= 0 || owner == ::getpid()) {
            continue;
        }
        // A process of that number that is still there may be a winword saving right now.
        if (::kill(owner, 0) == 0 || errno != ESRCH) {
            continue;
        }
        struct stat info {};
        const std::string path = it->path().string();
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == ::geteuid() && ::unlink(path.c_str()) == 0) {
            removed.push_back(path);
        }
    }
    return removed;
}

bool docxNameTaken(const std::string& folder, const std::string& baseName) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(folder) / (baseName + ".docx"), error);
}

SaveResult saveUnderFreeName(const DocumentImage& image, const std::string& folder,
                             const std::string& baseName) {
    return writeThenPlace(image, FileFormat::Docx, folder, [&](const std::string& temporary) {
        for (int attempt = 1; attempt <= kMaxNameTries; ++attempt) {
            const std::string name =
                attempt == 1 ? baseName : baseName + " (" + std::to_string(attempt) + ")";
            const std::string path = folder + "/" + name + ".docx";
            const int failure = renameWithoutReplacing(temporary, path);
            if (failure == 0) {
                return SaveResult{true, path, {}, {}};
            }
            if (failure != EEXIST) {
                return SaveResult{
                    false, {}, "cannot save " + path + ": " + std::strerror(failure), {}};
            }
        }
        return SaveResult{false, {}, "no free file name for " + baseName + " in " + folder, {}};
    });
}

SaveResult saveAs(const DocumentImage& image, const std::string& path) {
    // The next winword to start would remove it as the temporary of an unfinished save.
    if (temporaryOwner(std::filesystem::path(path).filename().string()) != 0) {
        return {false, {}, "cannot save as " + path + ": winword names its temporary files so", {}};
    }
    return writeThenPlace(
        image, formatOfName(path), folderOf(path), [&](const std::string& temporary) {
            const int failure = renameWithoutReplacing(temporary, path);
            if (failure == 0) {
                return SaveResult{true, path, {}, {}};
            }
            if (failure == EEXIST) {
                return SaveResult{false, {}, path + " exists already; it is not replaced", {}};
            }
            return SaveResult{false, {}, "cannot save " + path + ": " + std::strerror(failure), {}};
        });
}

SaveResult saveUnderFreeName(const DocumentContent& content, const std::string& folder,
                             const std::string& baseName) {
    return saveUnderFreeName(borrowed(content), folder, baseName);
}

SaveResult saveAs(const DocumentContent& content, const std::string& path) {
    return saveAs(borrowed(content), path);
}

SaveResult saveInFallback(const DocumentContent& content, const std::string& fallbackFolder,
                          const std::string& baseName, SaveResult failed) {
    return saveInFallback(borrowed(content), fallbackFolder, baseName, std::move(failed));
}

} // namespace winword
