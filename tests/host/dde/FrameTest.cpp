// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/dde/Frame.h"

#include <gtest/gtest.h>

namespace host::dde {
namespace {

TEST(Frame, HeaderIsTypeThenLittleEndianLength) {
    // 258 is 0x0102, so the length bytes are 02 01 00 00. Two different non-zero bytes make a
    // swapped byte order visible.
    const std::string frame = encodeFrame(FrameType::Execute, std::string(258, 'x'));
    ASSERT_EQ(frame.size(), 5u + 258u);
    EXPECT_EQ(frame.substr(0, 5), std::string("X\x02\x01\x00\x00", 5));
}

TEST(Frame, DecoderReassemblesFramesFedByteByByte) {
    // The middle payload has a null inside. Its explicit length of 14 keeps the bytes after the
    // null, which must survive decoding.
    const std::string stream =
        encodeFrame(FrameType::Initiate) +
        encodeFrame(FrameType::Execute, std::string("[Insert \"a\0b\"]", 14)) +
        encodeFrame(FrameType::Terminate);
    FrameDecoder decoder(FrameDecoder::Accepts::ClientFrames);
    std::vector<Frame> frames;
    for (char byte : stream) {
        decoder.feed(std::string_view(&byte, 1));
        // Drained after every byte, so a frame must come out exactly once, when its last byte has
        // arrived.
        while (auto frame = decoder.next()) {
            frames.push_back(*frame);
        }
    }
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].type, FrameType::Initiate);
    EXPECT_EQ(frames[1].payload, std::string("[Insert \"a\0b\"]", 14));
    EXPECT_EQ(frames[2].type, FrameType::Terminate);
    EXPECT_FALSE(decoder.midFrame());
    EXPECT_FALSE(decoder.failed());
}

struct BrokenStream {
    const char* name;
    FrameDecoder::Accepts accepts;
    std::string bytes;
};

class BrokenFrame : public ::testing::TestWithParam<BrokenStream> {};

TEST_P(BrokenFrame, FailsTheDecoderForGood) {
    FrameDecoder decoder(GetParam().accepts);
    decoder.feed(GetParam().bytes);
    EXPECT_FALSE(decoder.next());
    EXPECT_TRUE(decoder.failed());
    // For the ServerFrames cases this frame would be fine on its own. Nothing may come out all the
    // same: after a bad header the start of the next frame is unknown.
    decoder.feed(encodeFrame(FrameType::Accepted));
    EXPECT_FALSE(decoder.next());
}

// Whether a type is valid depends on the direction, so Accepted fails towards a server and Execute
// towards a client. LengthAllOnes is 4294967295, which would read as -1 in a signed 32-bit
// integer.
INSTANTIATE_TEST_SUITE_P(
    Streams, BrokenFrame,
    ::testing::Values(BrokenStream{"UnknownType", FrameDecoder::Accepts::ClientFrames,
                                   std::string("Q\0\0\0\0", 5)},
                      BrokenStream{"AnswerSentToServer", FrameDecoder::Accepts::ClientFrames,
                                   encodeFrame(FrameType::Accepted)},
                      BrokenStream{"CommandSentToClient", FrameDecoder::Accepts::ServerFrames,
                                   encodeFrame(FrameType::Execute)},
                      BrokenStream{"LengthOverLimit", FrameDecoder::Accepts::ClientFrames,
                                   std::string("X\x01\x00\x00\x04", 5)},
                      BrokenStream{"LengthAllOnes", FrameDecoder::Accepts::ServerFrames,
                                   std::string("A\xFF\xFF\xFF\xFF", 5)}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(Frame, PayloadOfExactlyTheLimitIsAccepted) {
    FrameDecoder decoder(FrameDecoder::Accepts::ClientFrames);
    // The length bytes 00 00 00 04 give 67108864, exactly 64 MiB. The header alone decides, so no
    // payload is fed and the decoder stays in the middle of a frame.
    decoder.feed(std::string("X\x00\x00\x00\x04", 5));
    EXPECT_FALSE(decoder.failed());
    EXPECT_TRUE(decoder.midFrame());
}

} // namespace
} // namespace host::dde
