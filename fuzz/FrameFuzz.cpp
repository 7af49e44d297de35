// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The DDE frame decoder, as server and as client, fed the stream in pieces of varying size.
#include "host/dde/Frame.h"

#include <cstdlib>
#include <string_view>

namespace {

using host::dde::FrameDecoder;

void decode(FrameDecoder::Accepts accepts, std::string_view stream, std::size_t piece) {
    FrameDecoder decoder(accepts);
    while (!stream.empty() && !decoder.failed()) {
        const std::size_t take = std::min(piece, stream.size());
        decoder.feed(stream.substr(0, take));
        stream.remove_prefix(take);
        while (auto frame = decoder.next()) {
            if (frame->payload.size() > host::dde::kMaxPayloadSize) {
                std::abort();
            }
            // What was decoded encodes back to a frame that decodes the same.
            FrameDecoder again(accepts);
            again.feed(host::dde::encodeFrame(frame->type, frame->payload));
            auto copy = again.next();
            if (!copy || copy->type != frame->type || copy->payload != frame->payload ||
                again.midFrame()) {
                std::abort();
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte sets how the stream is cut into reads: 1 to 256 bytes at a time.
    const std::size_t piece = static_cast<std::size_t>(data[0]) + 1;
    const std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);
    decode(FrameDecoder::Accepts::ClientFrames, stream, piece);
    decode(FrameDecoder::Accepts::ServerFrames, stream, piece);
    return 0;
}
