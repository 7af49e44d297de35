// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host::dde {

// Frame types of the DDE conversation. Clients send Initiate, Execute, WindowTitles and
// Terminate; servers answer each with Accepted or Refused.
enum class FrameType : char {
    Initiate = 'I',
    Execute = 'X',
    WindowTitles = 'W',
    Terminate = 'T',
    Accepted = 'A',
    Refused = 'N',
};

struct Frame {
    FrameType type;
    std::string payload;
};

// A frame whose payload is still in the decoder's buffer, read without a copy.
struct FrameView {
    FrameType type;
    std::string_view payload;
};

inline constexpr std::size_t kFrameHeaderSize = 5;
inline constexpr std::uint32_t kMaxPayloadSize = 64u * 1024u * 1024u;

// The largest payload that this side sends or takes: kMaxPayloadSize, or less when a test
// gave less (below).
std::uint32_t maxPayloadSize();
// For tests: the largest payload in bytes, in place of 64 MiB (never more), so that a test of
// a frame at the limit sends a fraction of it. ddexport and winword read it at their start.
inline constexpr const char* kFrameLimitVariable = "DDEXPORT_FRAME_LIMIT_BYTES";
// Reads kFrameLimitVariable: false (and the reason) when it is set to anything but a whole
// number of bytes, at least 1.
bool takeFrameLimitFromEnvironment(std::string* problem);

// A smaller limit for as long as this lives, for a test that is itself one side of the
// conversation.
class ScopedFrameLimit {
public:
    explicit ScopedFrameLimit(std::uint32_t bytes);
    ~ScopedFrameLimit();
    ScopedFrameLimit(const ScopedFrameLimit&) = delete;
    ScopedFrameLimit& operator=(const ScopedFrameLimit&) = delete;

private:
    std::uint32_t previous_;
};

bool isClientFrameType(char type);
bool isServerFrameType(char type);

// One type byte, a 4-byte little-endian length, then the payload bytes.
std::string encodeFrame(FrameType type, std::string_view payload = {});
// The same frame added at the end of `out`, so that many frames go out in one write.
void appendFrame(std::string& out, FrameType type, std::string_view payload = {});

// Splits a byte stream into frames. Once a frame is found to be broken (unknown type,
// oversized length) the decoder stays failed: the connection must end.
class FrameDecoder {
public:
    enum class Accepts { ClientFrames, ServerFrames };

    explicit FrameDecoder(Accepts accepts) : accepts_(accepts) {}

    // A frame whose length is over `limit` (at most maxPayloadSize()) breaks the stream at its
    // header, before any of its payload is buffered.
    void limitPayload(std::uint32_t limit) {
        limit_ = limit < maxPayloadSize() ? limit : maxPayloadSize();
    }

    void feed(std::string_view bytes);
    // The next whole frame, or nothing when more bytes are needed or the stream is broken.
    std::optional<Frame> next();
    // The same, its payload valid until the decoder is next fed or asked.
    std::optional<FrameView> nextView();

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    // True while part of a frame is buffered; a stream that ends now ends mid-frame.
    bool midFrame() const { return buffer_.size() > consumed_; }

private:
    Accepts accepts_;
    std::uint32_t limit_ = maxPayloadSize();
    std::string buffer_;
    std::size_t consumed_ = 0;
    std::string error_;
};

} // namespace host::dde
