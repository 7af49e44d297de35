// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/FormTexts.h"

namespace tool {

using namespace host::ui;

// Holds the wording of the banner, the hover hints and the help page. The help text is put
// together by small helpers that give its lines one font, while titles set their own. The layout
// places the two rich texts, and the main page copies the hints into the form's hint table when it
// opens.
const char* const Banner = "Varnek's Export Tool v2.0 - made for ddexport by its developers";

// The initializers must keep the order in which the struct declares its members.
const MainPageHints mainPageHints = {
    .exportTable = "Right click or ctrl+spacebar for file browser",
    .exportButton = "Export the selected fields from the Export table to WinWord",
    .doneButton = "Close this dialog",
    .helpButton = "Press me for instructions on using Varnek's Export Tool.",
    .returnButton = "Return to the main screen",
};

// Builds its paragraphs directly, since line() would replace the fonts given here.
RichText helpTitle() {
    return {
        TextParagraph({TextRun("Varnek's Export Tool", Bold, "Wide Latin", 18)}, Alignment::Center),
        TextParagraph({TextRun("Made for ddexport by its developers", Plain, "Arial", 10)},
                      Alignment::Center),
    };
}

namespace {

// Size of the body text and its headings; the centred title of the help text has 11 points of its
// own.
constexpr int HelpPoints = 10;

// Takes the runs by value so that it can change them and then move them into the paragraph. Family
// and size are overwritten in each run, whereas bold, italic and underline stay as given.
TextParagraph line(std::vector<TextRun> runs) {
    for (TextRun& run : runs) {
        run.family = "Arial";
        run.points = HelpPoints;
    }
    return TextParagraph(std::move(runs));
}

// An empty text gives the blank line that separates two sections.
TextParagraph line(const char* text) {
    return line({TextRun(text)});
}

// The underline survives because line() leaves a run's style alone.
TextParagraph heading(const char* text) {
    return line({TextRun(text, Underline)});
}

} // namespace

// Plain strings and pairs of text and style mix within one paragraph, and styles combine with "|".
// Spaces between runs belong to the texts: "selected fields " ends in one because the italic run
// after it starts with a letter.
RichText helpText() {
    return {
        TextParagraph({TextRun("Help With Varnek's Export Tool", Bold, "Arial", 11)},
                      Alignment::Center),
        heading("General"),
        line({"This dialog box allows you to select a table (and individual fields within that "
              "table) that you want to export to Word for Windows.  When you press the export "
              "button, a process sends the values in the selected fields ",
              {"for every record in the Export table", Italic},
              " to Word for Windows.  A new Word document is created and a table is inserted so "
              "that you can use the new document as a merge list.  Note the names of the fields "
              "that you exported will appear at the top of the table.  ",
              {"If Word for Windows is not on your path, you'll have to run it before you begin",
               Bold | Italic},
              "."}),
        line(""),
        heading("Selecting the Export table"),
        line("With the cursor in the Export table field, you can select a table by one of three "
             "methods:"),
        line("  - Type the name of the table directly in field"),
        line("  - Use the [Ctrl+Spacebar] key combination for a file browser"),
        line("  - Click the right mouse button in the field to use a file browser."),
        line({"Note that you must ",
              {"move the cursor out of the Export table field", Italic},
              " before the table is \"selected\"."}),
        line(""),
        heading("Selecting export fields"),
        line("Once the table is selected, the two lists below will be activated and you can "
             "choose which fields you want to export.  Use the Select and the Un-select buttons "
             "below."),
        line("Alternatively, you can use the mouse to \"drag\" an item from one list over to the "
             "other list.  Simply point to the desired list item, hold the mouse button down and "
             "move it over to the other list.  When you get to the other list, the mouse cursor "
             "will change indicating that you can release the mouse button.  When you release "
             "the mouse button, the item you selected in the original list will appear at the "
             "bottom of the new list and will be deleted from the original list."),
        line("Use the up/down arrows to move the items up or down within a list."),
        line(""),
        heading("Exporting the data"),
        line("When you press the Export button, the fields in the \"Selected fields\" list will "
             "be exported to Word for Windows."),
    };
}

} // namespace tool
