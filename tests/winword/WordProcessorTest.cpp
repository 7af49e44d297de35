// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/WordProcessor.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace winword {
namespace {

// Drives WordProcessor without a server: statements go to execute() under a conversation number
// that the test picks, and the checks read the text, the table ranges and the save requests. A
// document belongs to the conversation that made it; a conversation without one writes into the
// active document. conversationEnded() and unsavedDocuments() hand out save requests, and the test
// plays the saver by calling markSaved() with a request's number and revision. Only the FileSave
// and FileSaveAs statements write files themselves.
class WordProcessorTest : public ::testing::Test {
protected:
    // Runs the command as conversation 1; tests with several conversations call execute()
    // themselves.
    bool run(const std::string& command) { return processor.execute(1, command).accepted; }
    // Needs an active document, so a FileNewDefault must have been accepted before.
    const DocumentContent& content() { return processor.activeDocument()->content(); }
    // Cuts the table's stretch of the text into rows at the carriage returns and the rows into
    // cells with splitRow(). For "Name\tCity\r" the return is found at 9, the row is the 9
    // characters before it, and 10 are removed. The loop relies on a table's range ending with a
    // carriage return: a range without one would leave nothing to find and the text would not
    // shrink.
    std::vector<std::vector<std::string>> tableRows(std::size_t index = 0) {
        const TableRange& table = content().tables.at(index);
        std::vector<std::vector<std::string>> rows;
        std::string_view text =
            std::string_view(content().text).substr(table.begin, table.end - table.begin);
        while (!text.empty()) {
            const std::size_t end = text.find('\r');
            std::vector<std::string> row;
            for (auto cell : splitRow(text.substr(0, end), table.columns)) {
                // The cells are copied into strings, so the rows stay valid when a later command
                // changes the document.
                row.emplace_back(cell);
            }
            rows.push_back(row);
            text.remove_prefix(end + 1);
        }
        return rows;
    }

    // The order of these two members matters: the processor is built from the folder's path, and
    // the folder is removed only after the processor is gone.
    QTemporaryDir folder;
    WordProcessor processor{folder.path().toStdString()};
};

TEST_F(WordProcessorTest, ExportSequenceMakesOneRowPerParagraph) {
    ASSERT_TRUE(run("[FileNewDefault]"));
    ASSERT_TRUE(run("[Insert \"Name\tCity\r\"]"));
    ASSERT_TRUE(run("[Insert \"Smith\tRome\r\"]"));
    ASSERT_TRUE(run("[Insert \"Jones\r\"]"));
    ASSERT_TRUE(run("[StartOfDocument 1]"));
    ASSERT_TRUE(run("[TableInsertTable .ConvertFrom = 1, .NumColumns = 2, .NumRows = 2, "
                    ".InitialColWidth = \"Auto\"]"));
    ASSERT_EQ(content().tables.size(), 1u);
    EXPECT_EQ(content().tables[0].columns, 2);
    using Rows = std::vector<std::vector<std::string>>;
    // The short row stays at one cell here. The range only marks which text is the table, and no
    // empty cells are written into the text.
    EXPECT_EQ(tableRows(), (Rows{{"Name", "City"}, {"Smith", "Rome"}, {"Jones"}}));
}

TEST_F(WordProcessorTest, ExtraPartsOfALongRowStayInItsLastCell) {
    run("[FileNewDefault]");
    run("[Insert \"a\tb\r1\t2\t3\t4\r\"]");
    run("[StartOfDocument 1]");
    ASSERT_TRUE(run("[TableInsertTable .ConvertFrom = 1, .NumColumns = 2]"));
    using Rows = std::vector<std::vector<std::string>>;
    // With two columns only the first tab of "1\t2\t3\t4" parts cells; the others stay in the text
    // of the second cell, so nothing is lost.
    EXPECT_EQ(tableRows(), (Rows{{"a", "b"}, {"1", "2\t3\t4"}}));
}

TEST_F(WordProcessorTest, WithoutAColumnCountTheWidestRowDecides) {
    run("[FileNewDefault]");
    run("[Insert \"a\r1\t2\t3\r\"]");
    run("[StartOfDocument 1]");
    ASSERT_TRUE(run("[TableInsertTable]"));
    // The rows have 1 and 3 parts, so 3 columns.
    EXPECT_EQ(content().tables[0].columns, 3);
}

TEST_F(WordProcessorTest, MoreThan63ColumnsIsRefusedAndTheTextStays) {
    run("[FileNewDefault]");
    run("[Insert \"a\tb\r\"]");
    run("[StartOfDocument 1]");
    EXPECT_FALSE(run("[TableInsertTable .ConvertFrom = 1, .NumColumns = 64]"));
    EXPECT_TRUE(content().tables.empty());
    EXPECT_EQ(content().text, "a\tb\r");
    // 63 is the last count accepted. No new StartOfDocument is needed, because the refusal has
    // left the selection as it was.
    EXPECT_TRUE(run("[TableInsertTable .ConvertFrom = 1, .NumColumns = 63]"));
}

TEST_F(WordProcessorTest, RefusedCommandsChangeNothing) {
    run("[FileNewDefault]");
    run("[Insert \"keep\r\"]");
    // The revision grows with a change, so an equal number at the end shows that no command
    // touched the document, not even to put back what it had changed.
    const auto revision = processor.activeDocument()->revision();
    // The first command starts with a good Insert. It must not run, since the command is refused
    // as a whole for its second statement.
    for (const char* command : {"[Insert \"x\"][Bogus]", "[Insert \"x]", "Insert \"x\"",
                                "[TableInsertTable]" /* nothing selected */}) {
        EXPECT_FALSE(run(command)) << command;
    }
    EXPECT_EQ(content().text, "keep\r");
    EXPECT_EQ(processor.activeDocument()->revision(), revision);
    EXPECT_EQ(processor.documentCount(), 1u);
}

TEST_F(WordProcessorTest, CommandsNeedADocument) {
    // With no document open, the statement has nothing to act on and is refused; no document is
    // made on the way.
    EXPECT_FALSE(run("[Insert \"x\"]"));
    EXPECT_FALSE(run("[StartOfDocument 1]"));
    EXPECT_EQ(processor.windowTitle(), "Microsoft Word");
}

TEST_F(WordProcessorTest, NewestDocumentIsActiveAndNamesTheWindow) {
    run("[FileNewDefault]");
    run("[Insert \"first\"]");
    run("[FileNewDefault]");
    run("[Insert \"second\"]");
    EXPECT_EQ(processor.windowTitles(), std::vector<std::string>{"Microsoft Word - Document2"});
    // Conversation 1 made both documents, and its text goes into the newer one.
    EXPECT_EQ(content().text, "second");
    EXPECT_EQ(processor.documentCount(), 2u);
}

TEST_F(WordProcessorTest, NumberingSkipsNamesTakenInTheSaveFolder) {
    // The file has to exist before FileNewDefault, since the number is chosen when the document is
    // made.
    QFile taken(folder.filePath("Document1.docx"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    run("[FileNewDefault]");
    EXPECT_EQ(processor.windowTitle(), "Microsoft Word - Document2");
}

TEST_F(WordProcessorTest, TheTableTakesWholeParagraphsThatTheSelectionTouches) {
    run("[FileNewDefault]");
    run("[Insert \"a\tb\rc\td\r\"]");
    run("[StartOfDocument]");
    run("[Insert \"z\t\"]"); // The insertion point now stands inside the first paragraph.
    // The text is now "z\ta\tb\rc\td\r" with the insertion point at 2, so the selection covers
    // only 0 to 2, a part of the first paragraph.
    run("[StartOfDocument 1]");
    ASSERT_TRUE(run("[TableInsertTable]"));
    ASSERT_EQ(content().tables.size(), 1u);
    EXPECT_EQ(content().tables[0].begin, 0u);
    EXPECT_EQ(content().tables[0].end, 6u); // "z\ta\tb\r": the second paragraph stays text.
    // No count was given, so the widest row decides: z, a and b are three parts.
    EXPECT_EQ(content().tables[0].columns, 3);
    // After the conversion the insertion point stands behind the table, at 6. Text inserted there
    // belongs to the document, and the table's end must not move with it.
    run("[Insert \"after\r\"]");
    EXPECT_EQ(content().text, "z\ta\tb\rafter\rc\td\r");
    EXPECT_EQ(content().tables[0].end, 6u);
}

TEST_F(WordProcessorTest, ATableOfAnUnterminatedLastParagraphEndsItsRow) {
    run("[FileNewDefault]");
    run("[Insert \"a\tb\"]");
    run("[StartOfDocument 1]");
    ASSERT_TRUE(run("[TableInsertTable .NumColumns = 2]"));
    // The table closes its last row with a carriage return that the text lacked: 3 characters
    // become 4, and the insertion point moves behind the new end.
    EXPECT_EQ(content().text, "a\tb\r");
    EXPECT_EQ(processor.activeDocument()->insertionPoint(), 4u);
    // Converting again would take in the table: refused.
    run("[StartOfDocument 1]");
    EXPECT_FALSE(run("[TableInsertTable .NumColumns = 2]"));
}

TEST_F(WordProcessorTest, ConversationEndAsksToSaveOnlyItsOwnDocumentsOnce) {
    processor.execute(1, "[FileNewDefault]");
    processor.execute(2, "[FileNewDefault]");
    // Conversation 2 goes on, so its Document2 is not among the requests.
    auto requests = processor.conversationEnded(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].baseName, "Document1");
    EXPECT_TRUE(processor.conversationEnded(1).empty()); // Already queued.
    // The number and revision come from the request, so the processor knows which state of which
    // document has been saved.
    processor.markSaved(requests[0].number, requests[0].revision, "x");
    EXPECT_EQ(processor.unsavedDocuments().size(), 1u); // Document2 only.
}

TEST_F(WordProcessorTest, ChangesAfterASaveMakeTheDocumentUnsavedAgain) {
    processor.execute(1, "[FileNewDefault]");
    auto requests = processor.conversationEnded(1);
    processor.markSaved(requests[0].number, requests[0].revision, "x");
    EXPECT_TRUE(processor.unsavedDocuments().empty());
    // Conversation 2 has made no document, so its text goes into the active Document1 and takes it
    // past the revision that was saved.
    processor.execute(2, "[Insert \"more\"]");
    EXPECT_EQ(processor.unsavedDocuments().size(), 1u);
}

// What the host sends for an export of one small table.
void exportTable(WordProcessor& processor, ConversationId conversation) {
    // The assertion below ends only this helper, so a test goes on after a refused command.
    for (const char* command :
         {"[FileNewDefault]", "[Insert \"Name\tCity\r\"]", "[Insert \"Smith\tRome\r\"]",
          "[StartOfDocument 1]", "[TableInsertTable .ConvertFrom = 1, .NumColumns = 2]"}) {
        ASSERT_TRUE(processor.execute(conversation, command).accepted) << command;
    }
}

// Stands for a saver that succeeds with every request. It writes no file; it only reports the
// revision that the request was made for.
void saveAll(WordProcessor& processor, const std::vector<SaveRequest>& requests) {
    for (const SaveRequest& request : requests) {
        processor.markSaved(request.number, request.revision, request.baseName + ".docx");
    }
}

TEST_F(WordProcessorTest, EachConversationWritesIntoTheDocumentItMade) {
    // Two exports at once, their statements interleaved as the server receives them.
    ASSERT_TRUE(processor.execute(1, "[FileNewDefault]").accepted);
    ASSERT_TRUE(processor.execute(2, "[FileNewDefault]").accepted);
    // Position 9 is the first character of the text, behind [Insert and its opening quote.
    // Replacing it turns "A" into "B" and "a1" into "B1", so a line that went to the wrong
    // document would show.
    for (const char* line : {"[Insert \"A\r\"]", "[Insert \"a1\r\"]"}) {
        ASSERT_TRUE(processor.execute(1, line).accepted);
        ASSERT_TRUE(processor.execute(2, std::string(line).replace(9, 1, "B")).accepted);
    }
    // Conversation 3 made no document. The active one is Document2, the newest, even though
    // conversation 1 was the last but one to write.
    ASSERT_TRUE(processor.execute(3, "[Insert \"to the active one\r\"]").accepted);
    for (ConversationId conversation : {1, 2}) {
        ASSERT_TRUE(processor.execute(conversation, "[StartOfDocument 1]").accepted);
        ASSERT_TRUE(processor.execute(conversation, "[TableInsertTable .NumColumns = 1]").accepted);
    }
    const auto first = processor.conversationEnded(1);
    const auto second = processor.conversationEnded(2);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0].baseName, "Document1");
    EXPECT_EQ(first[0].content->text, "A\ra1\r");
    // The stranger's line is part of Document2 and of the save that conversation 2 asks for, and
    // it was there before the conversion, so the table takes it in.
    EXPECT_EQ(second[0].content->text, "B\rB1\rto the active one\r");
    EXPECT_EQ(first[0].content->tables.size(), 1u);
    EXPECT_EQ(second[0].content->tables.size(), 1u);
}

TEST_F(WordProcessorTest, ASavedDocumentStaysItsConversationsWhileThatGoesOn) {
    ASSERT_TRUE(processor.execute(1, "[FileNewDefault]").accepted);
    ASSERT_TRUE(processor.execute(2, "[FileNewDefault]").accepted);
    // Document2 is the active one by now. Document1 is thus saved and not active, and only its
    // running conversation still keeps its content.
    const auto saved = processor.execute(1, "[FileSaveAs .Name = \"one.docx\"]");
    ASSERT_TRUE(saved.accepted) << saved.reason;
    EXPECT_EQ(saved.answer, folder.filePath("one.docx").toStdString());
    EXPECT_TRUE(processor.holdsContent(1));
    EXPECT_TRUE(processor.execute(1, "[Insert \"after the save\"]").accepted);
    // The text came after the save, so the end of the conversation asks for another one.
    EXPECT_EQ(processor.conversationEnded(1).at(0).content->text, "after the save");
}

TEST_F(WordProcessorTest, RepeatedExportsKeepOnlyTheActiveDocumentsContent) {
    for (ConversationId conversation = 1; conversation <= 4; ++conversation) {
        exportTable(processor, conversation);
        // The conversation ends and its save finishes before the next export begins, so at most
        // one document has to be held at a time.
        saveAll(processor, processor.conversationEnded(conversation));
    }
    for (int number = 1; number <= 3; ++number) {
        // These documents are saved, their conversations are over and a newer one is active, so
        // their content has been let go. Otherwise memory would grow with the number of exports.
        EXPECT_FALSE(processor.holdsContent(number)) << "Document" << number;
    }
    // The active document keeps its content though it is saved, because the window shows it and
    // conversations without a document write into it.
    EXPECT_TRUE(processor.holdsContent(4));
    EXPECT_EQ(processor.windowTitle(), "Microsoft Word - Document4");
    EXPECT_EQ(content().tables.size(), 1u);
    EXPECT_TRUE(processor.unsavedDocuments().empty());
}

TEST_F(WordProcessorTest, ADocumentIsLetGoOnlyOnceItsSaveHasFinished) {
    exportTable(processor, 1);
    const auto requests = processor.conversationEnded(1); // The save runs on.
    // The second export makes Document2 active, so from here only the unfinished save holds
    // Document1's content.
    exportTable(processor, 2);
    EXPECT_TRUE(processor.holdsContent(1));
    saveAll(processor, requests);
    EXPECT_FALSE(processor.holdsContent(1));
    EXPECT_TRUE(processor.holdsContent(2));
}

TEST_F(WordProcessorTest, ADocumentChangedAfterItsSaveIsKeptAndSavedAgainAtExit) {
    processor.execute(1, "[FileNewDefault]");
    saveAll(processor, processor.conversationEnded(1));
    // Document1 is saved but still active, so the text of conversation 2 changes it. The next line
    // makes another document active, which would let Document1 go if it had no unsaved change.
    processor.execute(2, "[Insert \"more\"]");
    processor.execute(3, "[FileNewDefault]");
    EXPECT_TRUE(processor.holdsContent(1));
    const auto atExit = processor.unsavedDocuments();
    // Document1 for its change and Document2, whose conversation 3 has not ended, because it was
    // never saved.
    ASSERT_EQ(atExit.size(), 2u);
    EXPECT_EQ(atExit[0].baseName, "Document1");
    EXPECT_EQ(atExit[0].content->text, "more");
    saveAll(processor, atExit);
    EXPECT_FALSE(processor.holdsContent(1));
    // Document2 is saved as well now, but it is the active one and stays.
    EXPECT_TRUE(processor.holdsContent(2));
}

TEST_F(WordProcessorTest, ADocumentClosedAsIncompleteTakesNoStatementOfAnotherConversation) {
    QTemporaryDir fallback;
    // A folder of its own, so that the checks on the save folder below see only what a wrongly
    // accepted statement would have written.
    processor.setFallbackFolder(fallback.path().toStdString());
    for (const char* command :
         {"[FileNewDefault]", "[Insert \"Name\r\"]", "[Insert \"Smith\r\"]"}) {
        ASSERT_TRUE(processor.execute(1, command).accepted) << command;
    }
    const auto closed = processor.execute(1, "[FileCloseIncomplete]");
    ASSERT_TRUE(closed.accepted) << closed.reason;
    // A conversation that made no document of its own must not finish this one.
    for (const char* command :
         {"[Insert \"Jones\r\"]", "[FileSave]", "[FileSaveAs .Name = \"whole.docx\"]",
          "[StartOfDocument 1]", "[FileSummaryInfo .Title = \"X\"]"}) {
        EXPECT_FALSE(processor.execute(2, command).accepted) << command;
    }
    // The closed document is still the active one, which is why conversation 2's statements would
    // have reached it. Its text is as conversation 1 left it.
    EXPECT_EQ(content().text, "Name\rSmith\r");
    EXPECT_FALSE(QFile::exists(folder.filePath("Document1.docx")));
    EXPECT_FALSE(QFile::exists(folder.filePath("whole.docx")));
    // Conversation 2 owns no document, and its refused statements have not made it an owner, so
    // its end asks for no save.
    EXPECT_TRUE(processor.conversationEnded(2).empty());
}

} // namespace
} // namespace winword
