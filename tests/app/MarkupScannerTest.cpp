// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reader that finds a namespace's elements in the saved document part, on markup that
// other writers may produce, whole and in pieces of every size.

#include "app/MarkupScanner.h"

#include "support/CaseNames.h"

#include <gtest/gtest.h>

namespace {

// Feeds short pieces of markup to a MarkupScanner and compares what its listener hears, written
// down as one string, with the string expected. Tabled markup goes through scan in pieces of
// several sizes, so that no result may depend on where the input was cut. Further tables and tests
// end the reading early from the listener, and copy a scanner halfway through a document to go on
// with another listener.
constexpr std::string_view kNamespace = "urn:example:ours";

// Notes each element of the namespace as "<name" at its start and ">name" at its end.
class Recorder final : public app::MarkupScanner::Listener {
public:
    // The event is noted before the answer is given, so the event that reaches the limit still
    // stands in the record. Answering false tells the scanner to stop.
    bool start(std::string_view name) override {
        events += "<" + std::string(name);
        return !done();
    }
    bool end(std::string_view name) override {
        events += ">" + std::string(name);
        return !done();
    }
    // The limit counts characters of the recorded text, not events: with stopAt 2 the record "<a"
    // is long enough after one event. Zero sets no limit.
    bool done() const { return stopAt != 0 && events.size() >= stopAt; }

    std::string events;
    std::size_t stopAt = 0;
};

// The events of `markup` fed in pieces of `piece` bytes, or the error.
std::string scan(std::string_view markup, std::size_t piece) {
    // The scanner reports to the recorder while it reads, so the recorder is made first and
    // outlives it.
    Recorder recorder;
    app::MarkupScanner scanner(kNamespace, recorder);
    // substr shortens the last piece to what is left. A piece of 0 bytes would never get past the
    // first position, so markup given with its own size as the piece must not be empty.
    for (std::size_t at = 0; at < markup.size(); at += piece) {
        if (!scanner.feed(markup.substr(at, piece))) {
            return "error: " + scanner.error();
        }
    }
    // Markup that breaks off inside a comment or an element shows its error only here, since until
    // then more bytes could still have completed it.
    return scanner.finish() ? recorder.events : "error: " + scanner.error();
}

struct ScanCase {
    const char* name;
    std::string markup;
    std::string events; // or "error: " and the start of the message
};

// GoogleTest finds this by the argument's type and prints the case's name for the parameter in its
// messages.
void PrintTo(const ScanCase& c, std::ostream* out) {
    *out << c.name;
}

// A std::string, so that literals can be joined to it with +. It must stay above the tables that
// use it, because globals of one file are initialised in the order of their definition.
const std::string ours = R"(xmlns:o="urn:example:ours")";

std::string repeated(std::string_view text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) {
        all += text;
    }
    return all;
}

const ScanCase scanCases[] = {
    {"prefixed", "<o:a " + ours + "><o:b/><o:c>text</o:c></o:a>", "<a<b>b<c>c>a"},
    {"default namespace", R"(<a xmlns="urn:example:ours"><b>x</b></a>)", "<a<b>b>a"},
    {"other namespaces are passed over", "<o:a " + ours + R"( xmlns:p="urn:other"><p:b/></o:a>)",
     "<a>a"},
    {"a prefix bound again inside",
     "<o:a " + ours + R"(><o:b xmlns:o="urn:other"><o:c/></o:b>)" + "<o:d/></o:a>", "<a<d>d>a"},
    {"declaration and instruction", "<?xml version=\"1.0\"?>\n<?pi <o:x>?><o:a " + ours + "/>",
     "<a>a"},
    {"markup inside comments and sections is text",
     "<o:a " + ours + "><!-- <o:b> -- --><![CDATA[<o:c>]]]></o:a>", "<a>a"},
    {"quoted attribute values may hold > and />",
     "<o:a " + ours + R"( title='a > b' o:x="/>"><o:b t=">"/></o:a>)", "<a<b>b>a"},
    {"blanks in tags", "<o:a\n " + ours + "\t><o:b\n/></o:a\n >", "<a<b>b>a"},
    {"mismatched end tag", "<o:a " + ours + "><o:b></o:a></o:b>",
     "error: the end tag </o:a> does not match <o:b> at line 1"},
    {"end tag of nothing", "<o:a " + ours + "/></o:a>", "error: the end tag </o:a> closes no"},
    {"document type declaration", "<!DOCTYPE a [<!ENTITY e 'x'>]><a/>",
     "error: a document type declaration at line 1"},
    {"cut inside a comment", "<o:a " + ours + "><!-- never ended", "error: the document ends"},
    {"cut inside an element", "<o:a " + ours + ">\n<o:b>\n",
     "error: the document ends inside the element o:b at line 3"},
    {"unquoted attribute", "<a x=1/>", "error: an attribute x without quotes"},
    {"lt in a value", "<a x=\"<\"/>", "error: a '<' inside the value of x"},
    {"lt that begins nothing", "<a>< b</a>", "error: a '<' that begins no tag"},
    {"the line is counted in every construct", "<a>\n<!--\n-->\n<![CDATA[\n]]>\n<b x='\n'>\n</c>",
     "error: the end tag </c> does not match <b> at line 8"},
    // Runs of tags that come again are compared with those read before rather than read
    // again: what they mean must still follow from where they stand.
    {"a tag that comes again under another binding of its prefix",
     "<o:a " + ours +
         R"(><o:b/><o:b/><o:c xmlns:o="urn:other"><o:b/><o:b/></o:c><o:b/><o:b/></o:a>)",
     "<a<b>b<b>b<b>b<b>b>a"},
    {"an end tag that came after a tag before and closes another element now",
     "<o:a " + ours + "><o:b><o:d/></o:b><o:c><o:d/></o:b></o:c></o:a>",
     "error: the end tag </o:b> does not match <o:c> at line 1"},
    {"a tag that comes again deeper than elements may nest", repeated("<a>", 1025) + "</a>",
     "error: elements nested deeper than 1024"},
    {"a run that comes again deeper than elements may nest", repeated("<a>.", 1025) + "</a>",
     "error: elements nested deeper than 1024"},
    {"a run that closes an element that another run opened before",
     "<o:a " + ours +
         "><o:b>.<o:c>1</o:c></o:b>.<o:b>.<o:c>2</o:c></o:b>.<o:d>.<o:c>3</o:c></o:b>.</o:a>",
     "error: the end tag </o:b> does not match <o:d> at line 1"},
    {"a run that comes again where it ends the element that declares its prefix",
     "<r><o:x " + ours + ">.<o:y/>.</o:x>.<o:x " + ours + ">.<o:y/>.</o:x>.<o:y/></r>",
     "<x<y>y>x<x<y>y>x"},
    {"lines between tags that come again", "<a>\n<b/>\n<b/> <b/>\n<b/>\n</a></a>",
     "error: the end tag </a> closes no element at line 5"},
    {"tags that differ from one read before only in their last bytes",
     "<o:a " + ours + R"(><o:b x="1"/><o:b x="1"/><o:b x="12"/><o:bc/><o:b x="1"/></o:a>)",
     "<a<b>b<b>b<b>b<bc>bc<b>b>a"},
};

class MarkupScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(MarkupScan, GivesTheSameWhateverThePieces) {
    const ScanCase& c = GetParam();
    // Pieces of one byte put a cut between every two bytes; the sizes 2, 3 and 7 let cuts fall at
    // changing places within tags that repeat.
    for (const std::size_t piece :
         {c.markup.size(), std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}}) {
        const std::string result = scan(c.markup, piece);
        // scan drops the events recorded before a failure, so an error case checks the message
        // alone.
        if (c.events.starts_with("error: ")) {
            EXPECT_TRUE(result.starts_with(c.events)) << "pieces of " << piece << ": " << result;
        } else {
            EXPECT_EQ(result, c.events) << "pieces of " << piece;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkupScan, ::testing::ValuesIn(scanCases), test_support::ByName());

// The listener is done at the `stopAt`th event: nothing of the markup after it is read, so that
// what follows, markup or not, neither counts nor fails.
struct StopCase {
    const char* name;
    // Length of the recorded text at which the recorder stops, so it must equal the length of the
    // expected events.
    int stopAt;
    std::string markup;
    std::string events;
};

void PrintTo(const StopCase& c, std::ostream* out) {
    *out << c.name;
}

// In the second case "<a" takes 2 characters, the first <o:b/> adds "<b>b" for 6, and the start of
// the next makes 8: the stop falls between the start and the end of one empty element.
const StopCase stopCases[] = {
    {"at a tag", 2, "<o:a " + ours + "><o:b/> and then <<< no markup at all", "<a"},
    {"at a tag that came before", 8, "<o:a " + ours + "><o:b/><o:b/><o:b/> and then <<< no markup",
     "<a<b>b<b"},
    {"in a run that came before", 20,
     "<o:a " + ours + "><o:b/><o:c/>.<o:b/><o:c/>.<o:b/><o:c/>. <<< no", "<a<b>b<c>c<b>b<c>c<b"},
};

class ListenerDone : public ::testing::TestWithParam<StopCase> {};

TEST_P(ListenerDone, ReadsNothingMore) {
    const StopCase& c = GetParam();
    Recorder recorder;
    recorder.stopAt = c.stopAt;
    app::MarkupScanner scanner(kNamespace, recorder);
    // The broken markup arrives in the same call as the tag that stops the reading, and both calls
    // must still succeed, even with o:a left open.
    EXPECT_TRUE(scanner.feed(c.markup));
    EXPECT_TRUE(scanner.finish());
    EXPECT_EQ(recorder.events, c.events);
}

INSTANTIATE_TEST_SUITE_P(Cases, ListenerDone, ::testing::ValuesIn(stopCases),
                         test_support::ByName());

// Wants the elements of one name only: the others may pass it by.
class OneName final : public app::MarkupScanner::Listener {
public:
    explicit OneName(std::string name) : name_(std::move(name)) {}
    bool start(std::string_view) override { return true; }
    bool end(std::string_view) override { return true; }
    // Recorder does not override this, which is what sets the two listeners apart in the copy
    // test.
    bool wants(std::string_view name) const override { return name == name_; }

private:
    std::string name_;
};

TEST(MarkupScanner, ACopyTellsItsOwnListenerOfEveryElementThatListenerWants) {
    OneName onlyB("b");
    app::MarkupScanner first(kNamespace, onlyB);
    // The repeats let the scanner meet o:c several times under a listener that does not want it,
    // before the copy is made.
    ASSERT_TRUE(first.feed("<o:a " + ours + "><o:b/><o:c/><o:b/><o:c/><o:b/><o:c/>"));
    Recorder recorder;
    app::MarkupScanner copy(first, recorder);
    // This markup declares no prefix and closes an o:a it never opened, so the copy needs the
    // bindings and open elements of the first scanner. The start of o:a went by before the copy,
    // so the record has ">a" but no "<a".
    ASSERT_TRUE(copy.feed("<o:b/><o:c/><o:b/><o:c/></o:a>"));
    EXPECT_TRUE(copy.finish());
    EXPECT_EQ(recorder.events, "<b>b<c>c<b>b<c>c>a");
}

} // namespace
