// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The read-back's reader of a saved document part, fed the markup whole and in pieces of
// varying size: it must say the same either way, and the elements it reports must nest.
#include "app/MarkupScanner.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kWordprocessingMl =
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

class Nesting final : public app::MarkupScanner::Listener {
public:
    void start(std::string_view name) override {
        open_.emplace_back(name);
        events_ += '<';
        events_ += name;
    }
    void end(std::string_view name) override {
        if (open_.empty() || open_.back() != name) {
            std::abort(); // an end that matches no start
        }
        open_.pop_back();
        events_ += '>';
    }
    bool done() const override { return false; }

    bool allEnded() const { return open_.empty(); }
    const std::string& events() const { return events_; }

private:
    std::vector<std::string> open_;
    std::string events_;
};

struct Reading {
    bool sound = false;
    std::string events;
    std::string error;
};

Reading read(std::string_view markup, std::size_t piece) {
    Nesting nesting;
    app::MarkupScanner scanner(kWordprocessingMl, nesting);
    bool sound = true;
    while (sound && !markup.empty()) {
        const std::size_t take = std::min(piece, markup.size());
        sound = scanner.feed(markup.substr(0, take));
        markup.remove_prefix(take);
    }
    sound = sound && scanner.finish();
    // A document read to its end leaves no element open.
    if (sound && !nesting.allEnded()) {
        std::abort();
    }
    return {sound, nesting.events(), scanner.error()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte sets how the markup is cut into pieces: 1 to 256 bytes at a time.
    const std::size_t piece = static_cast<std::size_t>(data[0]) + 1;
    const std::string_view markup(reinterpret_cast<const char*>(data) + 1, size - 1);
    const Reading whole = read(markup, markup.size() + 1);
    const Reading pieces = read(markup, piece);
    if (whole.sound != pieces.sound || whole.events != pieces.events ||
        whole.error != pieces.error) {
        std::abort();
    }
    return 0;
}
