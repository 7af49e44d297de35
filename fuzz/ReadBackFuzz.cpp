// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The read-back's reader of a saved document part, fed the markup whole and in pieces of
// varying size: it must say the same either way, and the elements it reports must nest. The
// read-back also reads pieces side by side, each by a scanner copied from the one that stood
// at a cut, and trusts a piece once it ends standing as the cut did: a scanner copied at one
// place between tags and resumed at a later place where the scanner stands as it did must read
// the rest as the scanner that read everything.
#include "app/MarkupScanner.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kWordprocessingMl =
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

class Nesting final : public app::MarkupScanner::Listener {
public:
    Nesting() = default;
    // A copy of `other` that keeps only the events after its first `from`.
    Nesting(const Nesting& other, std::size_t from)
        : open_(other.open_), events_(other.events_.substr(from)) {}
    bool start(std::string_view name) override {
        open_.emplace_back(name);
        events_ += '<';
        events_ += name;
        return true;
    }
    bool end(std::string_view name) override {
        if (open_.empty() || open_.back() != name) {
            std::abort(); // an end that matches no start
        }
        open_.pop_back();
        events_ += '>';
        return true;
    }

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

// A scanner copied where it stood between tags, with its listener as it was then, and what
// it read of the rest once resumed.
struct Cut {
    Nesting nesting;
    std::optional<app::MarkupScanner> scanner;
    bool resumed = false;
    bool sound = false;
    std::size_t eventsBefore = 0; // of the scanner that reads everything, where the copy resumed
};

// Read in pieces: the first place between tags after a piece is the cut; at the first later
// one where the scanner stands as it did there, a copy of the cut reads the rest, which it must
// read as the scanner that goes on reading does.
Reading read(std::string_view markup, std::size_t piece) {
    Nesting nesting;
    app::MarkupScanner scanner(kWordprocessingMl, nesting);
    Cut cut;
    bool sound = true;
    for (std::size_t at = 0; sound && at < markup.size(); at += piece) {
        sound = scanner.feed(markup.substr(at, piece));
        if (!sound || at + piece >= markup.size() || cut.resumed) {
            continue;
        }
        if (!cut.scanner) {
            if (scanner.standsBetweenTags()) {
                cut.nesting = nesting;
                cut.scanner.emplace(scanner, cut.nesting);
            }
        } else if (scanner.standsAsAt(*cut.scanner)) {
            cut.resumed = true;
            cut.eventsBefore = nesting.events().size();
            const std::size_t cutBefore = cut.nesting.events().size();
            cut.sound = cut.scanner->feed(markup.substr(at + piece)) && cut.scanner->finish();
            cut.nesting = Nesting(cut.nesting, cutBefore);
        }
    }
    sound = sound && scanner.finish();
    // A document read to its end leaves no element open.
    if (sound && !nesting.allEnded()) {
        std::abort();
    }
    if (cut.resumed &&
        (cut.sound != sound ||
         cut.nesting.events() != std::string_view(nesting.events()).substr(cut.eventsBefore))) {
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
