// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/dde/Frame.h"

#include "host/system/TestBound.h"

#include <algorithm>

namespace host::dde {

namespace {
std::uint32_t payloadLimit = kMaxPayloadSize;
} // namespace

std::uint32_t maxPayloadSize() {
    return payloadLimit;
}

bool takeFrameLimitFromEnvironment(std::string* problem) {
    std::optional<std::int64_t> given;
    if (!host::system::testBoundFromEnvironment(kFrameLimitVariable, "bytes", given, problem)) {
        return false;
    }
    if (given) {
        payloadLimit = static_cast<std::uint32_t>(
            std::min<std::int64_t>(*given, std::int64_t{kMaxPayloadSize}));
    }
    return true;
}

ScopedFrameLimit::ScopedFrameLimit(std::uint32_t bytes) : previous_(payloadLimit) {
    payloadLimit = std::min(bytes, kMaxPayloadSize);
}

ScopedFrameLimit::~ScopedFrameLimit() {
    payloadLimit = previous_;
}

bool isClientFrameType(char type) {
    return type == 'I' || type == 'X' || type == 'W' || type == 'T';
}

bool isServerFrameType(char type) {
    return type == 'A' || type == 'N';
}

std::string encodeFrame(FrameType type, std::string_view payload) {
    std::string frame;
    frame.reserve(kFrameHeaderSize + payload.size());
    appendFrame(frame, type, payload);
    return frame;
}

void appendFrame(std::string& out, FrameType type, std::string_view payload) {
    const auto length = static_cast<std::uint32_t>(payload.size());
    char header[kFrameHeaderSize] = {static_cast<char>(type)};
    for (int i = 0; i < 4; ++i) {
        header[1 + i] = static_cast<char>((length >> (8 * i)) & 0xFFu);
    }
    out.append(header, sizeof header);
    out.append(payload);
}

void FrameDecoder::feed(std::string_view bytes) {
    if (failed()) {
        return;
    }
    // Drop what was consumed before growing, so the buffer holds at most one frame and a bit.
    if (consumed_ > 0) {
        buffer_.erase(0, consumed_);
        consumed_ = 0;
    }
    buffer_.append(bytes);
}

std::optional<Frame> FrameDecoder::next() {
    const std::optional<FrameView> view = nextView();
    if (!view) {
        return std::nullopt;
    }
    return Frame{view->type, std::string(view->payload)};
}

std::optional<FrameView> FrameDecoder::nextView() {
    // The frame handed out last is done with now.
    if (consumed_ == buffer_.size()) {
        buffer_.clear();
        consumed_ = 0;
    }
    if (failed() || buffer_.size() - consumed_ < kFrameHeaderSize) {
        return std::nullopt;
    }
    const char* header = buffer_.data() + consumed_;
    const char type = header[0];
    const bool known =
        accepts_ == Accepts::ClientFrames ? isClientFrameType(type) : isServerFrameType(type);
    if (!known) {
        error_ = "unknown frame type";
        return std::nullopt;
    }
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i) {
        length |= static_cast<std::uint32_t>(static_cast<unsigned char>(header[1 + i])) << (8 * i);
    }
    if (length > limit_) {
        error_ = "payload over the size limit";
        return std::nullopt;
    }
    if (buffer_.size() - consumed_ - kFrameHeaderSize < length) {
        return std::nullopt;
    }
    const FrameView frame{static_cast<FrameType>(type),
                          std::string_view(buffer_).substr(consumed_ + kFrameHeaderSize, length)};
    consumed_ += kFrameHeaderSize + length;
    return frame;
}

} // namespace host::dde
