// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MarkupScanner.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace app {

namespace {

// Beyond these the document is taken as broken: no part of ours comes near them.
constexpr std::size_t kMaxName = 1024;
constexpr std::size_t kMaxNamespace = 4096;
// A start tag that meets 1024 open elements fails, so 1024 may be open at once but no more.
constexpr std::size_t kMaxDepth = 1024;
// A document's runs of tags are mostly the same few, again and again; longer or rarer ones
// are read tag by tag.
constexpr std::size_t kMostKnownRuns = 64;
// This bound also keeps each offset and length within a known run small enough for the
// std::uint16_t fields of NameAt.
constexpr std::size_t kLongestKnownRun = 1024;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// What each byte may be in a name: 1 its first character, 2 any other, 0 neither.
constexpr std::array<unsigned char, 256> kNameBytes = [] {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c) {
        // Bytes from 0x80 up are parts of longer UTF-8 characters; they pass as name characters
        // without a look at which character they make.
        const bool start =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
        const bool other = (c >= '0' && c <= '9') || c == '-' || c == '.';
        // The values are bits: a letter has 3, so it may stand first or later, while a digit has 2
        // and may only follow. isNameStart() tests the low bit, isNameChar() any bit.
        table[static_cast<std::size_t>(c)] = start ? 3 : other ? 2 : 0;
    }
    return table;
}();

bool isNameStart(char c) {
    return (kNameBytes[static_cast<unsigned char>(c)] & 1) != 0;
}

bool isNameChar(char c) {
    return kNameBytes[static_cast<unsigned char>(c)] != 0;
}

// Splits at the first colon: "w:tbl" gives "w", and "tbl" gives an empty prefix, which stands for
// the default namespace.
std::string_view prefixOf(std::string_view name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':') {
            return name.substr(0, i);
        }
    }
    return {};
}

} // namespace

MarkupScanner::MarkupScanner(std::string_view namespaceUri, Listener& listener)
    : namespaceUri_(namespaceUri), listener_(&listener) {}

// Goes on from where `from` stands, with its open elements, namespace bindings and known runs, but
// reports to another listener.
MarkupScanner::MarkupScanner(const MarkupScanner& from, Listener& listener) : MarkupScanner(from) {
    listener_ = &listener;
    ++bindingsChanged_; // the known runs' wants were the other listener's
    // A run begun before is not known: its first tags were read by the other scanner.
    run_.unknowable = !run_.tags.empty();
}

bool MarkupScanner::standsBetweenTags() const {
    return state_ == State::Text && error_.empty() && !stopped_ && declared_.empty();
}

// True when the same bytes fed to both from here on would be read alike. The starts are compared
// as well as the names, because the names are stored end to end: "ab" then "c" and "a" then "bc"
// both make "abc", with starts 0, 2 and 0, 1. Line numbers, known runs and listeners may differ.
bool MarkupScanner::standsAsAt(const MarkupScanner& other) const {
    return standsBetweenTags() && other.standsBetweenTags() && openNames_ == other.openNames_ &&
           openStarts_ == other.openStarts_ && bindings_ == other.bindings_ &&
           namespaceUri_ == other.namespaceUri_;
}

// The document may be cut into pieces at any byte, since whatever is half read stays in the state
// and the name buffers. False means an error, and later calls give false again; a listener that
// asked to stop is no error, so the result is then true and the remaining bytes are passed over.
bool MarkupScanner::feed(std::string_view bytes) {
    if (!error_.empty()) {
        return false;
    }
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    while (at < end && !stopped_) {
        switch (state_) {
        case State::Text: {
            // Text is most of a document, and nothing in it matters but where it ends.
            const char* open = at;
            if (*open != '<') {
                // A table's text is mostly a few bytes between runs of tags: those are looked
                // at here, without a call.
                const char* const shortEnd = at + std::min<std::ptrdiff_t>(end - at, 16);
                while (open < shortEnd && *open != '<') {
                    line_ += *open == '\n' ? 1 : 0;
                    ++open;
                }
                // No '<' among the bytes looked at: memchr searches the rest, and the newlines it
                // jumps over are counted afterwards so that line_ stays right.
                if (open == shortEnd) {
                    const char* rest = open;
                    open = static_cast<const char*>(
                        std::memchr(rest, '<', static_cast<std::size_t>(end - rest)));
                    const char* stop = open != nullptr ? open : end;
                    line_ += static_cast<std::uint64_t>(std::count(rest, stop, '\n'));
                    if (open == nullptr) {
                        return true;
                    }
                }
            }
            if (open != at && !run_.tags.empty()) {
                endRun(); // text ends a run of tags
            }
            // A known run is tried only where no run is being gathered. repeat() refuses before it
            // changes any element or calls the listener, so after a refusal the same bytes can be
            // read tag by tag.
            if (run_.tags.empty()) {
                std::size_t closesOpen = 0;
                if (KnownRun* known = knownRunAt(open, end, closesOpen);
                    known != nullptr && repeat(*known, closesOpen)) {
                    at = open + known->bytes.size();
                    continue;
                }
            }
            at = open + 1;
            // A null result has changed nothing, so the states can read the same tag again from
            // the byte after its '<'. A result that is not null may still come with an error, as
            // when an end tag does not match; hence the test of error_.
            if (const char* after = wholeTag(at, end)) {
                if (!error_.empty()) {
                    return false;
                }
                addToRun(open, after);
                at = after;
            } else {
                // A run cut short by the end of these bytes is no run to know: it would be
                // taken for the start of the whole one.
                run_.unknowable =
                    run_.unknowable ||
                    std::memchr(at, '>', static_cast<std::size_t>(end - at)) == nullptr;
                endRun();
                // What the states read belongs to no run. Left standing, lastRun_ would let
                // repeat() skip comparing names on the strength of a run that is no longer the
                // last thing read.
                lastRun_ = -1;
                state_ = State::Open;
            }
            continue;
        }
        case State::StartName:
        case State::EndName:
        case State::AttributeName: {
            // A name is taken whole, not a character at a time.
            std::string& name = state_ == State::AttributeName ? attribute_ : name_;
            const char* run = at;
            // The first character of a name must be a name start, the others need not be. For
            // "</1a>" nothing is taken here, and step() then reports the '1' as a broken end tag.
            while (at < end && isNameChar(*at) && (!name.empty() || at > run || isNameStart(*at))) {
                ++at;
            }
            if (name.size() + static_cast<std::size_t>(at - run) > kMaxName) {
                return fail("a name longer than " + std::to_string(kMaxName));
            }
            name.append(run, at);
            // The name may go on in the next piece; what was read of it waits in the buffer.
            if (at == end) {
                return true;
            }
            break;
        }
        case State::Value:
            if (!keepValue_) {
                // Only namespace declarations are kept: any other value passes unread.
                while (at < end && *at != quote_ && *at != '<') {
                    line_ += *at == '\n' ? 1 : 0;
                    ++at;
                }
                if (at == end) {
                    return true;
                }
            }
            break;
        default:
            break;
        }
        if (!step(*at++)) {
            return false;
        }
    }
    return true;
}

// Reads one tag from just after its '<' and gives the place after its '>', or null for a tag it
// leaves to the states: one cut off by the end of the piece, one with a namespace declaration, or
// one not in the plain form. It reports no syntax error itself; the states meet the same bytes
// again and word the error.
const char* MarkupScanner::wholeTag(const char* at, const char* end) {
    // Most tags lie whole in the piece and declare no namespace: such a tag is read here in
    // one go; any other goes through the states, a character at a time.
    const bool closing = at < end && *at == '/';
    const char* const name = closing ? at + 1 : at;
    if (name >= end || !isNameStart(*name)) {
        return nullptr;
    }
    const char* p = name + 1;
    while (p < end && isNameChar(*p)) {
        ++p;
    }
    if (static_cast<std::size_t>(p - name) > kMaxName) {
        return nullptr;
    }
    const std::string_view tag(name, static_cast<std::size_t>(p - name));
    // Counted apart and added to line_ when the tag is complete; otherwise a tag given back to the
    // states would have its newlines counted twice.
    std::uint64_t lines = 0;
    const auto skipBlanks = [&] {
        while (p < end && isBlank(*p)) {
            lines += *p == '\n' ? 1 : 0;
            ++p;
        }
    };
    for (;;) {
        const char* const beforeBlanks = p;
        skipBlanks();
        if (p >= end) {
            return nullptr;
        }
        if (*p == '>') {
            line_ += lines;
            // The results are dropped here: feed() learns of a failure from error_ and of a stop
            // from stopped_.
            closing ? endTagEnded(tag) : startTagEnded(tag, TagEnd::Open);
            return p + 1;
        }
        // An end tag holds nothing but its name and blanks.
        if (closing) {
            return nullptr;
        }
        if (*p == '/') {
            if (p + 1 >= end || p[1] != '>') {
                return nullptr;
            }
            line_ += lines;
            startTagEnded(tag, TagEnd::SelfClosing);
            return p + 2;
        }
        // An attribute, after at least one blank: name="value" or name='value'.
        if (p == beforeBlanks || !isNameStart(*p)) {
            return nullptr;
        }
        const char* const attribute = p;
        while (p < end && isNameChar(*p)) {
            ++p;
        }
        // Wider than the test in step(): a name such as "xmlnsx" goes to the states too, which
        // then find that it declares nothing.
        if (std::string_view(attribute, static_cast<std::size_t>(p - attribute))
                .starts_with("xmlns")) {
            return nullptr; // a declaration: the states keep it
        }
        skipBlanks();
        if (p >= end || *p != '=') {
            return nullptr;
        }
        ++p;
        skipBlanks();
        if (p >= end || (*p != '"' && *p != '\'')) {
            return nullptr;
        }
        const char quote = *p++;
        while (p < end && *p != quote && *p != '<') {
            lines += *p == '\n' ? 1 : 0;
            ++p;
        }
        if (p >= end || *p != quote) {
            return nullptr;
        }
        ++p;
    }
}

// Looks for the next run among those that followed the last one before, comparing whole byte
// strings; a run that does not lie entirely in this piece is not found. `closesOpen` receives how
// many of its first end tags are already known to match what the last run left open.
MarkupScanner::KnownRun* MarkupScanner::knownRunAt(const char* open, const char* end,
                                                   std::size_t& closesOpen) {
    if (lastRun_ < 0) {
        return nullptr;
    }
    KnownRun& last = knownRuns_[static_cast<std::size_t>(lastRun_)];
    const std::size_t left = static_cast<std::size_t>(end - open);
    for (std::size_t tried = 0, i = last.nextLast; tried < last.nextCount; ++tried) {
        // The search begins after the successor that matched last time, as the runs of a table
        // come round in the same order: with three successors and nextLast 1 it tries 2, 0, 1.
        i = i + 1 < last.nextCount ? i + 1 : 0;
        KnownRun& run = knownRuns_[static_cast<std::size_t>(last.next[i])];
        const std::size_t size = run.bytes.size();
        if (left >= size && std::memcmp(open, run.bytes.data(), size) == 0) {
            last.nextLast = i;
            closesOpen = last.nextClosesOurs[i];
            return &run;
        }
    }
    return nullptr;
}

// Does the work of a whole run at once: it checks the end tags against the open elements, brings
// the stack to where the run leaves it, then makes the listener's calls. False means that nothing
// was changed.
bool MarkupScanner::repeat(KnownRun& run, std::size_t closesOpen) {
    // What the run does where it stands now is what its tags would do one by one, provided
    // that the elements it closes are open, it nests no deeper than elements may and it lets
    // go of no namespace declaration; anything else is read tag by tag, which says what is
    // wrong.
    const std::size_t depth = openStarts_.size();
    const std::size_t closed = run.closes.size();
    // With 1020 elements open, a run of five nested start tags has highest 4, and 1020 + 4 reaches
    // the limit just as its fifth tag would in startTagEnded(). For the bindings, 5 open and 2
    // closed means that elements 3 and 4 go: a binding made at depth 3 is refused (3 + 2 >= 5),
    // one at depth 2 stays.
    if (closed > depth ||
        static_cast<std::ptrdiff_t>(depth) + run.highest >=
            static_cast<std::ptrdiff_t>(kMaxDepth) ||
        (!bindings_.empty() && bindings_.back().depth + closed >= depth)) {
        return false;
    }
    // Element i counts from the innermost. Its name runs to the start of the one inside it, or to
    // the end of openNames_ when i is 0.
    for (std::size_t i = closesOpen; i < closed; ++i) {
        const std::size_t start = openStarts_[depth - 1 - i];
        const std::size_t stop = i == 0 ? openNames_.size() : openStarts_[depth - i];
        const std::string_view open(openNames_.data() + start, stop - start);
        if (!sameName(open, run.name(run.closes[i]))) {
            return false;
        }
    }
    lastRun_ = static_cast<int>(&run - knownRuns_.data());
    // A balanced run, such as "</c></r><r><c>", closes and opens the same names, so the stack
    // already is as the run would leave it.
    if (!run.balanced) {
        if (closed > 0) {
            // The names are cut first, while openStarts_ still holds the offset to cut at. Without
            // an element to close, openStarts_[depth] would lie past the end, hence the condition.
            openNames_.resize(openStarts_[depth - closed]);
            openStarts_.resize(depth - closed);
        }
        for (const NameAt& name : run.opens) {
            openStarts_.push_back(openNames_.size());
            openNames_.append(run.name(name));
        }
    }
    // One answer holds for the whole run: its tags declare no namespace, as wholeTag() turns such
    // tags away, and a run that would drop a binding was refused above.
    if (run.resolvedAt != bindingsChanged_) {
        resolve(run);
    }
    for (const Event& event : run.events) {
        const std::string_view local = run.name(event.local);
        // The stack already stands at the end of the run when a call asks to stop. Nothing reads
        // on from there: feed() ends, and finish() does not look at the open elements.
        if (!(event.end ? listener_->end(local) : listener_->start(local))) {
            stopped_ = true;
            break;
        }
    }
    return true;
}

// Turns the tags into the listener's calls under the present bindings, leaving out names that it
// does not want. Tags read one by one are reported without that question, so a listener must also
// put up with names it does not want.
void MarkupScanner::resolve(KnownRun& run) {
    run.events.clear();
    for (const RunTag& tag : run.tags) {
        std::string_view local;
        if (!inNamespace(run.name(tag.name), local) || !listener_->wants(local)) {
            continue;
        }
        // Kept as an offset into the run's bytes, which stays true when knownRuns_ grows and moves
        // its runs. For "<w:p>" at the start of a run, the local name "p" is at 3 with length 1.
        const NameAt at{static_cast<std::uint16_t>(local.data() - run.bytes.data()),
                        static_cast<std::uint16_t>(local.size())};
        if (!tag.closing) {
            run.events.push_back(Event{at, false});
        }
        // A self-closing tag gives both calls, start before end, as startTagEnded() does.
        if ((tag.closing || tag.selfClosing) && listener_->wantsEnd(local)) {
            run.events.push_back(Event{at, true});
        }
    }
    run.resolvedAt = bindingsChanged_;
}

// Adds a tag that was just read and carried out to the run being gathered. One tag that does not
// qualify makes the whole run unknowable.
void MarkupScanner::addToRun(const char* open, const char* after) {
    const std::string_view bytes(open, static_cast<std::size_t>(after - open));
    if (run_.unknowable || run_.bytes.size() + bytes.size() > kLongestKnownRun ||
        bytes.find('\n') != std::string_view::npos) {
        // Lines are counted tag by tag.
        run_.unknowable = true;
        // The empty tag keeps the run from looking empty, so that endRun() does not return early
        // and resets lastRun_.
        run_.tags.push_back(RunTag{});
        return;
    }
    RunTag tag;
    tag.closing = bytes[1] == '/';
    // An attribute value ends with its quote, so a '/' right before the '>' can only be that of a
    // self-closing tag.
    tag.selfClosing = !tag.closing && bytes[bytes.size() - 2] == '/';
    std::size_t nameEnd = tag.closing ? 2 : 1;
    const std::size_t nameAt = nameEnd;
    while (nameEnd < bytes.size() && isNameChar(bytes[nameEnd])) {
        ++nameEnd;
    }
    // Taken before the bytes are appended: "</c>" added to a run of 4 bytes has its name at 4 + 2
    // = 6, length 1.
    tag.name = NameAt{static_cast<std::uint16_t>(run_.bytes.size() + nameAt),
                      static_cast<std::uint16_t>(nameEnd - nameAt)};
    run_.bytes.append(bytes);
    run_.tags.push_back(tag);
}

// Files the gathered run under its bytes and notes it as a successor of the run before it. Without
// a gathered run it leaves lastRun_ alone, which may be a run that repeat() has just carried out.
// A run that is unknowable, or new when the table is full, sets lastRun_ to -1.
void MarkupScanner::endRun() {
    if (run_.tags.empty()) {
        return;
    }
    KnownRun run = std::move(run_);
    run_ = KnownRun{};
    int found = -1;
    if (!run.unknowable) {
        for (std::size_t i = 0; i < knownRuns_.size() && found < 0; ++i) {
            if (knownRuns_[i].bytes == run.bytes) {
                found = static_cast<int>(i);
            }
        }
        if (found < 0 && knownRuns_.size() < kMostKnownRuns) {
            // What the run does to the open elements: those below it that it closes, those
            // it leaves open, and how much deeper than where it starts it goes on the way.
            std::vector<NameAt> opened;
            for (const RunTag& tag : run.tags) {
                if (tag.closing) {
                    if (opened.empty()) {
                        run.closes.push_back(tag.name);
                    } else {
                        // The names need no comparing: the tags were read one by one before, and
                        // endTagEnded() found that they match.
                        opened.pop_back();
                    }
                    continue;
                }
                // The depth before each start tag, relative to where the run began: in
                // "</c></r><r><c>" it is -2 at <r> and -1 at <c>. It can be below zero, hence the
                // signed type.
                run.highest =
                    std::max(run.highest, static_cast<std::ptrdiff_t>(opened.size()) -
                                              static_cast<std::ptrdiff_t>(run.closes.size()));
                if (!tag.selfClosing) {
                    opened.push_back(tag.name);
                }
            }
            run.opens = std::move(opened);
            // End tags come innermost first and open elements outermost first, so one of the lists
            // is compared backwards.
            run.balanced = run.closes.size() == run.opens.size() &&
                           std::equal(run.closes.begin(), run.closes.end(), run.opens.rbegin(),
                                      [&run](NameAt a, NameAt b) {
                                          return sameName(run.name(a), run.name(b));
                                      });
            found = static_cast<int>(knownRuns_.size());
            knownRuns_.push_back(std::move(run));
        }
    }
    // Both references are taken after the push_back above, which may move the runs.
    if (lastRun_ >= 0 && found >= 0) {
        KnownRun& last = knownRuns_[static_cast<std::size_t>(lastRun_)];
        const KnownRun& next = knownRuns_[static_cast<std::size_t>(found)];
        std::size_t slot = last.nextCount;
        if (last.nextCount < last.next.size()) {
            ++last.nextCount;
        } else {
            // With all places used, the successors are replaced in turn, the oldest first.
            slot = last.nextReplaced;
            last.nextReplaced = (last.nextReplaced + 1) % last.next.size();
        }
        last.next[slot] = found;
        // Counts how many end tags of the next run close what the last one left open, innermost
        // first. After "<r><c>", a run "</c></r>" gives 2, and repeat() has no name left to
        // compare.
        const auto known = std::mismatch(
            next.closes.begin(),
            next.closes.begin() +
                static_cast<std::ptrdiff_t>(std::min(next.closes.size(), last.opens.size())),
            last.opens.rbegin(),
            [&](NameAt a, NameAt b) { return sameName(next.name(a), last.name(b)); });
        last.nextClosesOurs[slot] = static_cast<std::uint16_t>(known.first - next.closes.begin());
    }
    lastRun_ = found;
}

// To be called after the last piece. A scan that the listener stopped counts as good, though its
// elements are still open, because the rest was not read.
bool MarkupScanner::finish() {
    if (!error_.empty() || stopped_) {
        return error_.empty();
    }
    if (state_ != State::Text) {
        return fail("the document ends inside a tag, a comment or a section");
    }
    if (!openStarts_.empty()) {
        return fail("the document ends inside the element " +
                    openNames_.substr(openStarts_.back()));
    }
    return true;
}

// Takes one character through the state machine. False comes with error_ set; a listener's wish to
// stop gives true and sets stopped_.
bool MarkupScanner::step(char c) {
    if (c == '\n') {
        ++line_;
    }
    switch (state_) {
    case State::Text:
        break; // feed() passes over text itself
    case State::Open:
        if (c == '/') {
            name_.clear();
            state_ = State::EndName;
        } else if (c == '?') {
            matched_ = 0;
            state_ = State::Instruction;
        } else if (c == '!') {
            // In the Bang state name_ gathers the characters after "<!" instead of an element's
            // name.
            name_.clear();
            state_ = State::Bang;
        } else if (isNameStart(c)) {
            name_.assign(1, c);
            state_ = State::StartName;
        } else {
            return fail("a '<' that begins no tag");
        }
        break;
    case State::StartName:
        if (isNameChar(c)) {
            if (name_.size() >= kMaxName) {
                return fail("an element name longer than " + std::to_string(kMaxName));
            }
            name_.push_back(c);
        } else if (isBlank(c)) {
            state_ = State::InTag;
        } else if (c == '/') {
            state_ = State::SelfClosing;
        } else if (c == '>') {
            return startTagEnded(name_, TagEnd::Open);
        } else {
            return fail("a broken start tag <" + name_);
        }
        break;
    case State::InTag:
        if (isNameStart(c)) {
            attribute_.assign(1, c);
            state_ = State::AttributeName;
        } else if (c == '/') {
            state_ = State::SelfClosing;
        } else if (c == '>') {
            return startTagEnded(name_, TagEnd::Open);
        } else if (!isBlank(c)) {
            return fail("a broken attribute in <" + name_);
        }
        break;
    case State::AttributeName:
        if (isNameChar(c)) {
            if (attribute_.size() >= kMaxName) {
                return fail("an attribute name longer than " + std::to_string(kMaxName));
            }
            attribute_.push_back(c);
        } else if (isBlank(c)) {
            state_ = State::BeforeEquals;
        } else if (c == '=') {
            state_ = State::BeforeValue;
        } else {
            return fail("a broken attribute " + attribute_ + " in <" + name_);
        }
        break;
    case State::BeforeEquals:
        if (c == '=') {
            state_ = State::BeforeValue;
        } else if (!isBlank(c)) {
            return fail("an attribute " + attribute_ + " without a value in <" + name_);
        }
        break;
    case State::BeforeValue:
        if (c == '"' || c == '\'') {
            quote_ = c;
            keepValue_ = attribute_ == "xmlns" || attribute_.starts_with("xmlns:");
            value_.clear();
            state_ = State::Value;
        } else if (!isBlank(c)) {
            return fail("an attribute " + attribute_ + " without quotes in <" + name_);
        }
        break;
    case State::Value:
        if (c == quote_) {
            if (keepValue_) {
                const std::string_view attribute = attribute_;
                // "xmlns" declares the empty prefix, "xmlns:w" the prefix "w" from position 6. The
                // pair waits in declared_ until the tag ends, as the declaration also covers the
                // element's own name, which was read before it.
                declared_.emplace_back(attribute.size() > 5 ? attribute.substr(6) : "", value_);
            }
            state_ = State::InTag;
        } else if (c == '<') {
            return fail("a '<' inside the value of " + attribute_ + " in <" + name_);
        } else if (keepValue_) {
            if (value_.size() >= kMaxNamespace) {
                return fail("a namespace name longer than " + std::to_string(kMaxNamespace));
            }
            value_.push_back(c);
        }
        break;
    case State::SelfClosing:
        if (c != '>') {
            return fail("a '/' inside the start tag <" + name_);
        }
        return startTagEnded(name_, TagEnd::SelfClosing);
    case State::EndName:
        if (isNameChar(c) && (!name_.empty() || isNameStart(c))) {
            if (name_.size() >= kMaxName) {
                return fail("an element name longer than " + std::to_string(kMaxName));
            }
            name_.push_back(c);
        } else if (isBlank(c) && !name_.empty()) {
            state_ = State::AfterEndName;
        } else if (c == '>' && !name_.empty()) {
            return endTagEnded(name_);
        } else {
            return fail("a broken end tag </" + name_);
        }
        break;
    case State::AfterEndName:
        if (c == '>') {
            return endTagEnded(name_);
        }
        if (!isBlank(c)) {
            return fail("a broken end tag </" + name_);
        }
        break;
    case State::Bang: {
        // Goes on as long as the characters can still become "--" or "[CDATA[": after "<!-" both
        // ways are not yet decided, and a next character other than '-' fails.
        name_.push_back(c);
        constexpr std::string_view comment = "--";
        constexpr std::string_view cdata = "[CDATA[";
        // The dashes that open a comment do not count towards its end, so "<!-->" leaves the
        // comment open.
        matched_ = 0;
        if (name_ == comment) {
            state_ = State::Comment;
        } else if (name_ == cdata) {
            state_ = State::Cdata;
        } else if (!comment.starts_with(name_) && !cdata.starts_with(name_)) {
            return fail(name_.starts_with("D") ? "a document type declaration"
                                               : "a '<!' that begins no comment or section");
        }
        break;
    }
    case State::Comment:
        // Ends at "-->".
        if (c == '-') {
            // The count stays at 2 however many dashes come, so "--->" ends the comment as well.
            matched_ = std::min(matched_ + 1, 2);
        } else if (c == '>' && matched_ == 2) {
            state_ = State::Text;
        } else {
            matched_ = 0;
        }
        break;
    case State::Cdata:
        // Ends at "]]>".
        if (c == ']') {
            // Held at 2 for the same reason: "]]]>" ends the section. A '<' in here begins no tag.
            matched_ = std::min(matched_ + 1, 2);
        } else if (c == '>' && matched_ == 2) {
            state_ = State::Text;
        } else {
            matched_ = 0;
        }
        break;
    case State::Instruction:
        // Ends at "?>".
        if (c == '>' && matched_ == 1) {
            state_ = State::Text;
        } else {
            // Just the character right before the '>' matters, so one '?' is enough and any other
            // character clears it. "<?>" ends nothing, as the opening '?' is not counted.
            matched_ = c == '?' ? 1 : 0;
        }
        break;
    }
    return true;
}

// Carries out a start tag that was read to its end, whether by wholeTag(), with a name that points
// into the piece, or by the states, with name_. The bindings come before the name is looked up,
// because a tag may declare the very prefix it uses.
bool MarkupScanner::startTagEnded(std::string_view name, TagEnd end) {
    const bool selfClosing = end == TagEnd::SelfClosing;
    state_ = State::Text;
    if (openStarts_.size() >= kMaxDepth) {
        return fail("elements nested deeper than " + std::to_string(kMaxDepth));
    }
    // The number of elements open around this one; its bindings carry it, so that they can be
    // dropped when the element closes.
    const std::size_t depth = openStarts_.size();
    if (!declared_.empty()) {
        for (auto& [prefix, uri] : declared_) {
            // The namespace's name is not kept, just whether it is the one asked for.
            bindings_.push_back(Binding{depth, std::move(prefix), uri == namespaceUri_});
        }
        resolvedValid_ = false;
        ++bindingsChanged_;
        declared_.clear();
    }
    std::string_view local;
    const bool ours = inNamespace(name, local);
    bool more = !ours || listener_->start(local);
    if (selfClosing) {
        // The end is not reported when the start already asked to stop.
        more = more && (!ours || listener_->end(local));
        // A self-closing element does not enter the stack, so no end tag will come to drop its
        // bindings.
        if (!bindings_.empty() && bindings_.back().depth == depth) {
            dropBindings(depth);
        }
    } else {
        openStarts_.push_back(openNames_.size());
        openNames_.append(name);
    }
    stopped_ = !more;
    return true;
}

// Carries out an end tag, which must name the innermost open element exactly, prefix included.
bool MarkupScanner::endTagEnded(std::string_view name) {
    state_ = State::Text;
    if (openStarts_.empty()) {
        return fail("the end tag </" + std::string(name) + "> closes no element");
    }
    const std::string_view open = std::string_view(openNames_).substr(openStarts_.back());
    if (!sameName(open, name)) {
        return fail("the end tag </" + std::string(name) + "> does not match <" +
                    std::string(open) + ">");
    }
    std::string_view local;
    // Looked up before the bindings are dropped, since the element's own declarations still cover
    // its end tag.
    if (inNamespace(name, local)) {
        stopped_ = !listener_->end(local);
    }
    openNames_.resize(openStarts_.back());
    openStarts_.pop_back();
    // With the element off the stack, the stack's size is the depth at which its bindings were
    // made.
    if (!bindings_.empty() && bindings_.back().depth == openStarts_.size()) {
        dropBindings(openStarts_.size());
    }
    return true;
}

// Tells whether the name is in the namespace asked for and puts the part after the prefix in
// `local`: with "w" resolved last, "w:tbl" gives "tbl" without a search.
bool MarkupScanner::inNamespace(std::string_view name, std::string_view& local) {
    // Nearly every element of a document has the same prefix as the one before: a name that
    // starts with it and a colon has it, as a prefix holds no colon.
    const std::size_t length = resolvedPrefix_.size();
    if (resolvedValid_ && length > 0 && name.size() > length && name[length] == ':' &&
        sameName(name.substr(0, length), resolvedPrefix_)) {
        local = name.substr(length + 1);
        return resolvedOurs_;
    }
    const std::string_view prefix = prefixOf(name);
    local = prefix.empty() ? name : name.substr(prefix.size() + 1);
    return resolve(prefix);
}

// Searches from the innermost binding outwards, so a prefix declared again hides the outer one. A
// prefix without a binding is no error; it is not ours, and that answer is remembered too.
bool MarkupScanner::resolve(std::string_view prefix) {
    if (resolvedValid_ && sameName(prefix, resolvedPrefix_)) {
        return resolvedOurs_;
    }
    bool ours = false;
    for (auto binding = bindings_.rbegin(); binding != bindings_.rend(); ++binding) {
        if (sameName(binding->prefix, prefix)) {
            ours = binding->ours;
            break;
        }
    }
    resolvedPrefix_.assign(prefix);
    resolvedOurs_ = ours;
    resolvedValid_ = true;
    return ours;
}

// Drops whatever the closing element declared, which may be several bindings. The remembered
// prefix is forgotten and the counter moves on, so each known run is resolved again before its
// next calls.
void MarkupScanner::dropBindings(std::size_t depth) {
    while (!bindings_.empty() && bindings_.back().depth == depth) {
        bindings_.pop_back();
        resolvedValid_ = false;
        ++bindingsChanged_;
    }
}

// Gives false, so that a caller can return it directly. The error lasts: feed() and finish() give
// false from then on.
bool MarkupScanner::fail(const std::string& what) {
    error_ = what + " at line " + std::to_string(line_);
    return false;
}

} // namespace app
