// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "RoundTrip.h"

#include "host/dde/Frame.h"

#include <chrono>
#include <cstdint>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace bench {

namespace {

// Times a bare request and answer over a Unix stream socket pair, with only a thread of this
// process at the far end. The caller sends one execute frame and blocks until five bytes of answer
// are in before making the next, so one frame at most is under way. Both sides gather exactly the
// bytes they ask for, since a stream may deliver a frame in pieces.
bool readExactly(int fd, char* buffer, std::size_t size) {
    while (size > 0) {
        const ssize_t got = ::recv(fd, buffer, size, 0);
        if (got <= 0) {
            return false;
        }
        buffer += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace

double plainRoundTripMicroseconds(long count, const std::function<std::string(long)>& command) {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) {
        return -1;
    }
    std::thread echo([fd = pair[1]] {
        char header[5];
        std::string payload;
        const std::string answer = host::dde::encodeFrame(host::dde::FrameType::Accepted);
        while (readExactly(fd, header, 5)) {
            std::uint32_t length = 0;
            for (int i = 0; i < 4; ++i) {
                // Lowest byte first: header bytes 2C 01 00 00 after the first give 44 + 256 = 300.
                length |= static_cast<std::uint32_t>(static_cast<unsigned char>(header[1 + i]))
                          << (8 * i);
            }
            payload.resize(length);
            if (!readExactly(fd, payload.data(), length)) {
                break;
            }
            ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
        }
    });
    const auto start = std::chrono::steady_clock::now();
    char answer[5];
    for (long i = 0; i < count; ++i) {
        const std::string frame = host::dde::encodeFrame(host::dde::FrameType::Execute, command(i));
        ::send(pair[0], frame.data(), frame.size(), MSG_NOSIGNAL);
        readExactly(pair[0], answer, sizeof answer);
    }
    const double total =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    ::shutdown(pair[0], SHUT_RDWR);
    // The shutdown ends the thread's blocked read, so the join returns; closing only afterwards
    // keeps the thread off a closed descriptor.
    echo.join();
    ::close(pair[0]);
    ::close(pair[1]);
    return total / static_cast<double>(count);
}

} // namespace bench
