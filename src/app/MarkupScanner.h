// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

// Names are short: comparing them byte by byte beats a call of memcmp.
inline bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

// Finds the elements of one namespace in an XML document as its bytes stream past, a piece at
// a time, and tells where each starts and ends. It reads only as much of the markup as that
// takes: tags with their names and quoted attribute values, the namespace declarations among
// them, comments, CDATA sections and processing instructions; text and other attribute values
// pass unread. It checks what it reads: every construct ended, every end tag matching its
// start tag, names where names belong. A document type declaration is refused: a package's
// parts may not carry one, and none is ever expanded.
class MarkupScanner {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        // Each gives false once the listener needs no more: the scanner reads nothing further.
        virtual bool start(std::string_view localName) = 0;
        virtual bool end(std::string_view localName) = 0;
        // Whether start() and end() do anything for elements of this name: for one that they
        // do not (they give true and change nothing), the scanner may leave them uncalled.
        virtual bool wants(std::string_view /*localName*/) const { return true; }
        // The same for end() alone, of elements that it wants.
        virtual bool wantsEnd(std::string_view localName) const { return wants(localName); }
    };

    MarkupScanner(std::string_view namespaceUri, Listener& listener);
    // A scanner that reads on from where `from` stands, telling `listener`: pieces of one
    // document can be read side by side from a place where the scanner's state is known.
    MarkupScanner(const MarkupScanner& from, Listener& listener);
    MarkupScanner& operator=(const MarkupScanner&) = delete;

    // False once the markup is found broken; error() says how and on which line.
    bool feed(std::string_view bytes);
    // At the end of the document: false when it ends inside a construct or an element.
    bool finish();
    const std::string& error() const { return error_; }

    // Between tags (in text), neither failed nor stopped.
    bool standsBetweenTags() const;
    // Whether both stand between tags with the same elements open under the same namespace
    // declarations: then both read whatever follows alike. The line is not compared.
    bool standsAsAt(const MarkupScanner& other) const;
    // The line it has come to, which its errors name; 1 where it starts.
    std::uint64_t line() const { return line_; }
    void setLine(std::uint64_t line) { line_ = line; }

private:
    enum class State {
        Text,
        Open,          // after "<"
        StartName,     // the name of a start tag
        InTag,         // between the attributes of a start tag
        AttributeName, // an attribute's name
        BeforeEquals,  // after an attribute's name
        BeforeValue,   // after its "="
        Value,         // inside its quotes
        SelfClosing,   // after the "/" of "<name/>"
        EndName,       // the name of an end tag
        AfterEndName,  // blanks before the ">" of an end tag
        Bang,          // after "<!": a comment, a CDATA section or a declaration
        Comment,
        Cdata,
        Instruction,
    };
    struct Binding {
        std::size_t depth;
        std::string prefix;
        bool ours; // the prefix names the listened-for namespace here
        bool operator==(const Binding&) const = default;
    };

    MarkupScanner(const MarkupScanner&) = default;

    // Where a name lies in a run's bytes.
    struct NameAt {
        std::uint16_t at = 0;
        std::uint16_t size = 0;
    };
    struct RunTag {
        NameAt name;
        bool closing = false;
        bool selfClosing = false;
    };
    // A start or an end that the listener wants.
    struct Event {
        NameAt local;
        bool end = false;
    };
    // Tags one after another with nothing between them, read before byte for byte, each whole
    // in one line and declaring no namespace: met again, its bytes are compared, not read.
    struct KnownRun {
        std::string bytes;
        std::vector<RunTag> tags;
        bool unknowable = false;    // a run being read that is not to be known
        std::vector<NameAt> closes; // the elements it closes that were open before it, inner first
        std::vector<NameAt> opens;  // those it leaves open, outer first
        // How many more elements than at its start are open at its deepest start tag.
        std::ptrdiff_t highest = std::numeric_limits<std::ptrdiff_t>::min();
        // It opens again what it closes, in the same order: the open elements stay as they were.
        bool balanced = false;
        // What the listener is told, while the namespace declarations and the listener stand
        // as they did at `resolvedAt`.
        std::vector<Event> events;
        std::uint64_t resolvedAt = 0;
        // The known runs that came next (a run may be followed by several, in turn), and
        // which of them came last.
        std::array<int, 8> next{};
        // For each of them, how many of the elements it closes are the innermost this run
        // leaves open: after this run, those are known to be open.
        std::array<std::uint16_t, 8> nextClosesOurs{};
        std::size_t nextCount = 0;
        std::size_t nextReplaced = 0; // once every place is taken, the next one to reuse
        std::size_t nextLast = 0;

        std::string_view name(NameAt at) const { return {bytes.data() + at.at, at.size}; }
    };

    bool step(char c);
    enum class TagEnd { Open, SelfClosing }; // "<name>" or "<name/>"
    bool startTagEnded(std::string_view name, TagEnd end);
    bool endTagEnded(std::string_view name);
    // The run at `open` (its "<"), if it lies whole before `end` and is one of those that
    // followed the last known run before; or null.
    // `closesOpen` tells how many of the elements it closes, inner first, are known to be open.
    KnownRun* knownRunAt(const char* open, const char* end, std::size_t& closesOpen);
    // Does what the run's tags do, if it can tell that here they do what they did: false
    // (and nothing done) if not.
    bool repeat(KnownRun& run, std::size_t closesOpen);
    // What the run tells the listener, as the namespace declarations stand now.
    void resolve(KnownRun& run);
    // Adds the tag just read at [open, after) to the run being read; endRun() ends that run and
    // knows it, as the one after the last.
    void addToRun(const char* open, const char* after);
    void endRun();
    // Reads a tag that lies whole in the piece at `at` (just after its "<") and declares no
    // namespace: what follows it, or null when it is no such tag (the states take it then).
    const char* wholeTag(const char* at, const char* end);
    // Whether the qualified `name` is in the namespace; `local` gets the part after the prefix.
    bool inNamespace(std::string_view name, std::string_view& local);
    bool resolve(std::string_view prefix);
    // Lets go of the declarations of the element at `depth`, which has ended.
    void dropBindings(std::size_t depth);
    bool fail(const std::string& what);

    std::string namespaceUri_;
    Listener* listener_;
    State state_ = State::Text;
    std::string name_;      // of the tag being read
    std::string attribute_; // of the attribute being read
    std::string value_;     // of a namespace declaration being read
    bool keepValue_ = false;
    char quote_ = 0;
    int matched_ = 0; // characters matched of what ends a comment, CDATA section or instruction
    std::string openNames_; // the names of the open elements, one after another
    std::vector<std::size_t> openStarts_;
    std::vector<Binding> bindings_;
    std::string resolvedPrefix_; // the last prefix looked up, and what it named
    bool resolvedOurs_ = false;
    bool resolvedValid_ = false;
    std::vector<std::pair<std::string, std::string>> declared_; // by the tag being read
    std::uint64_t bindingsChanged_ = 1; // counts the changes of bindings_ and of the listener
    std::vector<KnownRun> knownRuns_;
    int lastRun_ = -1; // the known run just read, if what was just read was one
    KnownRun run_;     // the run of tags being read
    std::uint64_t line_ = 1;
    bool stopped_ = false; // the listener is done
    std::string error_;
};

} // namespace app
