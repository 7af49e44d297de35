// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reader that finds a namespace's elements in the saved document part, on markup that
// other writers may produce, whole and in pieces of every size.

#include "app/MarkupScanner.h"

#include "support/CaseNames.h"

#include <gtest/gtest.h>

namespace {

constexpr std::string_view kNamespace = "urn:example:ours";

// Notes each element of the namespace as "<name" at its start and ">name" at its end.
class Recorder final : public app::MarkupScanner::Listener {
public:
    bool start(std::string_view name) override {
        events += "<" + std::string(name);
        return !done();
    }
    bool end(std::string_view name) override {
        events += ">" + std::string(name);
        return !done();
    }
    bool done() const { return stopAt != 0 && events.size() >= stopAt; }

    std::string events;
    std::size_t stopAt = 0;
};

// The events of `markup` fed in pieces of `piece` bytes, or the error.
std::string scan(std::string_view markup, std::size_t piece) {
    Recorder recorder;
    app::MarkupScanner scanner(kNamespace, recorder);
    for (std::size_t at = 0; at < markup.size(); at += piece) {
        if (!scanner.feed(markup.substr(at, piece))) {
            return "error: " + scanner.error();
        }
    }
    return scanner.finish() ? recorder.events : "error: " + scanner.error();
}

struct ScanCase {
    const char* name;
    std::string markup;
    std::string events; // or "error: " and the start of the message
};

void PrintTo(const ScanCase& c, std::ostream* out) {
    *out << c.name;
}

const std::string ours = R"(xmlns:o="urn:example:ours")";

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
};

class MarkupScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(MarkupScan, GivesTheSameWhateverThePieces) {
    const ScanCase& c = GetParam();
    for (const std::size_t piece :
         {c.markup.size(), std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}}) {
        const std::string result = scan(c.markup, piece);
        if (c.events.starts_with("error: ")) {
            EXPECT_TRUE(result.starts_with(c.events)) << "pieces of " << piece << ": " << result;
        } else {
            EXPECT_EQ(result, c.events) << "pieces of " << piece;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkupScan, ::testing::ValuesIn(scanCases), test_support::ByName());

TEST(MarkupScanner, ReadsNothingOnceTheListenerIsDone) {
    Recorder recorder;
    recorder.stopAt = 2; // "<a"
    app::MarkupScanner scanner(kNamespace, recorder);
    EXPECT_TRUE(scanner.feed("<o:a " + ours + "><o:b/> and then <<< no markup at all"));
    EXPECT_TRUE(scanner.finish());
    EXPECT_EQ(recorder.events, "<a");
}

} // namespace
