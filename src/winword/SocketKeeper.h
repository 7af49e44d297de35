// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/dde/UnixSocket.h"

#include <functional>
#include <string>
#include <sys/types.h>

namespace winword {

// Keeps the service's socket file, and the lock that says who serves, for as long as winword
// serves: notices when the file is gone or replaced (a cleaner of /tmp) and listens anew, and
// removes the file at the end, unless another server has put its own in its place.
class SocketKeeper {
public:
    // `lock` is the service's lock, held; `path` the socket just listened on.
    SocketKeeper(std::string path, host::dde::UniqueFd lock);
    ~SocketKeeper();
    SocketKeeper(const SocketKeeper&) = delete;
    SocketKeeper& operator=(const SocketKeeper&) = delete;

    const std::string& path() const { return path_; }

    enum class Check {
        InPlace, // the file is the one listened on
        Renewed, // it was gone or replaced; `listener` now listens at it again
        Lost,    // another server serves at it now: take no new conversations
        NotYet,  // it cannot be listened on now; `problem` says why, and a later check tries again
    };
    Check check(host::dde::UniqueFd& listener, std::string& problem);

private:
    void remember();

    std::string path_;
    host::dde::UniqueFd lock_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    bool lost_ = false;
};

} // namespace winword
