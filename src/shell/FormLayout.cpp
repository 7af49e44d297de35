// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/FormLayout.h"

#include "chooser/ChooserControls.h"
#include "chooser/FieldChooser.h"
#include "export/ExportButton.h"
#include "indicators/BlankingText.h"
#include "indicators/Blinker.h"
#include "indicators/PercentGauge.h"
#include "indicators/StatusLight.h"
#include "shell/Buttons.h"
#include "shell/FormImages.h"
#include "shell/FormTexts.h"
#include "shell/Pages.h"
#include "tables/ExportTableField.h"

namespace tool {

using namespace host::ui;

namespace {

// Describes the whole form as a table of rows, one for each object, from which the form is then
// built. The constants hold the shared colours, frames and fonts; Row wraps a LayoutRow and fills
// it through chained setters, then converts to it when the list is returned. formLayout()
// registers the pictures before it lists the rows. The names in the rows are what FormObjects and
// the arrow buttons use to find objects, so a name changed here must change there too.
const Colour lightGray = Colour::of(LightGray);
const Colour white = Colour::of(White);
const Colour cyan = Colour::of(Cyan);
// Given by its parts, full green without red or blue; only the cursors note uses it.
const Colour green = Colour::of(rgb(0, 255, 0));
// No colour, for captions, pictures and boxes that lie on another object.
const Colour clear = Colour::none();

const Frame none{FrameStyle::None, TwipsPerPixel};
const Frame raised{FrameStyle::Raised, TwipsPerPixel};
const Frame sunken{FrameStyle::Sunken, TwipsPerPixel};
// Twice as wide as the other frames, for the two fields that hold the lists. Each list keeps 30
// twips clear on every side: 30 + 2910 + 30 makes the field's width of 2970.
const Frame sunken2{FrameStyle::Sunken, 2 * TwipsPerPixel};
const Frame solid{FrameStyle::Solid, TwipsPerPixel};

const Font system10{"System", 10};
// Bold for the captions of the Select and Un-select buttons.
const Font system8Bold{"System", 8, true};
const Font arial9{"Arial", 9};
const Font arial10{"Arial", 10};
const Font arial10Bold{"Arial", 10, true};

constexpr Alignment left = Alignment::Left;
constexpr Alignment centred = Alignment::Center;

// One line of the table: the object and its place, then its look, text, image, visibility and
// class. Unnamed objects (panels, captions, images) are never addressed by the tool.
class Row {
public:
    // x and y count from the container's corner, not the page's. lstNonSelected at 30, 30 lies in
    // fldNonSelected at 165, 450, which lies in boxLists at 15, 825, so on the page it starts at
    // 210, 1305. Moving a container therefore moves all that it holds.
    Row(Kind kind, std::string name, std::string container, int32_t x, int32_t y, int32_t w,
        int32_t h)
        : row_(placedRow(kind, std::move(name), std::move(container), x, y, w, h)) {}

    // Returns the row itself, as the other setters do, so that calls chain on the temporary. Their
    // order matters only where two of them write the same member, as text() and font() do.
    Row& look(Colour colour, Frame frame) {
        row_.colour = colour;
        row_.frame = frame;
        return *this;
    }
    // The text shown, its font and alignment, and the index of its underlined hot-key letter.
    Row& text(std::string value, Font typeface, Alignment alignment, int hotKey = -1) {
        row_.text = std::move(value);
        // The index counts from 0 and includes spaces and signs: 8 in "Export table:" is the "a"
        // of "table", and 3 in ">> Select >>" is the "S". Without an index, -1 is written, which
        // also undoes an earlier hotKey().
        return font(std::move(typeface), alignment).hotKey(hotKey);
    }
    // Leaves the plain text, font and alignment as they are; the paragraphs and runs bring their
    // own.
    Row& rich(RichText value) {
        row_.richText = std::move(value);
        return *this;
    }
    // Called directly by rows that start without a caption, such as txtNbrRecs and txtPct;
    // captions get their font through text().
    Row& font(Font typeface, Alignment alignment) {
        row_.font = std::move(typeface);
        row_.alignment = alignment;
        return *this;
    }
    // Marks the letter only. The key itself comes from the key tables of the pages, so the two
    // must be changed together: index 1 in "Export" underlines the "x" that goes with "Alt+X"
    // there.
    Row& hotKey(int index) {
        row_.hotKeyIndex = index;
        return *this;
    }
    // Takes a name, not a picture; it must be one that registerFormImages() registers.
    Row& image(std::string picture) {
        row_.image = std::move(picture);
        return *this;
    }
    // Sets the state the form starts with, which matters where pictures share one place. Of the
    // three lamps at 0, 60 in boxStatusLight, red and gray start hidden and green shows; of the
    // blinker's two pictures, the left one starts hidden.
    Row& hidden() {
        row_.visible = false;
        return *this;
    }
    // What assistive technology reads as the object's name where no caption inside says it.
    Row& label(std::string name) {
        row_.label = std::move(name);
        return *this;
    }
    // Takes the focus and scrolls with the keys.
    Row& readByKeys() {
        row_.readByKeys = true;
        return *this;
    }
    // The place is measured inside the object. In fldExportTable the area runs from 1335 to 1335 +
    // 2535 = 3870, within the field's width of 3900, and starts right of the caption, which ends
    // at 30 + 1230 = 1260.
    Row& editArea(int32_t x, int32_t y, int32_t w, int32_t h, Colour colour, Frame frame) {
        row_.editArea = EditArea{x, y, w, h, colour, frame};
        return *this;
    }
    // Picks the class that the object is made as. FormObjects asks for some objects by that class:
    // were btnExport no ExportButton, the form's construction would throw. btnDone is looked up as
    // a plain Button, so losing DoneButton there would raise nothing, yet a push would no longer
    // close the form.
    template <class T> Row& as() { return as(make<T>()); }
    // For objects that need arguments when they are made. The arrow buttons use it to carry the
    // name of their list and a direction, as in "lstSelected" and "UP"; that name must be the one
    // in the list's own row.
    Row& as(Factory factory) {
        row_.make = std::move(factory);
        return *this;
    }
    // Must stay implicit: the braces in formLayout() turn each chain of setters into a LayoutRow
    // through it. It returns a copy, so nothing refers to the temporary Row afterwards.
    operator LayoutRow() const { return row_; }

private:
    LayoutRow row_;
};

// Text of txtCursorsNote, which starts hidden. When shown it reaches from 2865 to 5475 across and
// from 1755 down, and so overlaps the lower inner corners of both list fields, which end at 1950.
constexpr const char* cursorsNote = "CURSORS.DLL must be on your path or in the working dir. You "
                                    "can find it in the same directory with this tool.";

} // namespace

// The order of the rows carries meaning: pgMain, pgHelp and pgProgress must stay first, second and
// third to agree with MainPage, HelpPage and ProgressPage, and a container must precede what it
// holds. On the main page the panels stack without a gap: the top one ends at 15 + 810 = 825,
// where boxLists begins, and that ends at 825 + 2610 = 3435, leaving a margin of 15 within
// PageHeight.
std::vector<LayoutRow> formLayout() {
    // Comes first so that the picture names in the rows are known before anyone builds a form from
    // them. Building a second form costs nothing here.
    registerFormImages();
    // clang-format off
    return {
    // Main page: the top panel above, the field chooser below.
    Row(Kind::Page,         "pgMain",         "",               0,    0,    PageWidth, PageHeight).as<PgMain>(),
    Row(Kind::Box,          "boxTopPanel",    "pgMain",         15,   15,   8310, 810 ).look(lightGray, raised),
    Row(Kind::Button,       "btnHelp",        "boxTopPanel",    105,  90,   630,  630 ).label("Help").as<HelpButton>(),
    Row(Kind::Bitmap,       "",               "btnHelp",        120,  60,   360,  450 ).look(clear, none).image("help"),
    Row(Kind::Field,        "fldExportTable", "boxTopPanel",    885,  230,  3900, 270 ).look(lightGray, none).font(arial10, left)
                                                                                     .editArea(1335, 0, 2535, 270, white, sunken).as<ExportTableField>(),
    Row(Kind::Text,         "",               "fldExportTable", 30,   0,    1230, 240 ).look(clear, none).text("Export table:", system10, left, 8),
    Row(Kind::Text,         "txtNbrRecs",     "boxTopPanel",    2220, 540,  2535, 240 ).look(lightGray, none).font(arial9, centred)
                                                                                     .label("Record count").as<BlankingText>(),
    Row(Kind::Button,       "btnExport",      "boxTopPanel",    4995, 90,   1395, 630 ).as<ExportButton>(),
    Row(Kind::Bitmap,       "",               "btnExport",      60,   60,   540,  495 ).look(clear, none).image("export"),
    Row(Kind::Text,         "",               "btnExport",      637,  172,  630,  240 ).look(clear, none).text("Export", system10, left, 1),
    Row(Kind::Box,          "boxStatusLight", "boxTopPanel",    6450, 120,  315,  630 ).look(lightGray, none).label("Status light").as<StatusLight>(),
    Row(Kind::Bitmap,       "bmpRedLight",    "boxStatusLight", 0,    60,   285,  480 ).look(clear, none).image("redLight").hidden()
                                                                                     .label("Busy"),
    Row(Kind::Bitmap,       "bmpGrayLight",   "boxStatusLight", 0,    60,   285,  495 ).look(clear, none).image("grayLight").hidden()
                                                                                     .label("Off"),
    Row(Kind::Bitmap,       "bmpGreenLight",  "boxStatusLight", 0,    60,   285,  495 ).look(clear, none).image("greenLight")
                                                                                     .label("Ready"),
    Row(Kind::Button,       "btnDone",        "boxTopPanel",    6825, 90,   1395, 630 ).as<DoneButton>(),
    Row(Kind::Bitmap,       "",               "btnDone",        135,  60,   390,  495 ).look(clear, none).image("done"),
    Row(Kind::Text,         "",               "btnDone",        592,  195,  510,  240 ).look(clear, none).text("Done", system10, left, 0),

    Row(Kind::Box,          "boxLists",       "pgMain",         15,   825,  8310, 2610).look(lightGray, raised).as<FieldChooser>(),
    Row(Kind::Text,         "",               "boxLists",       165,  165,  2010, 240 ).look(lightGray, none).text("Non-Selected fields :", system10, left, 0),
    Row(Kind::Field,        "fldNonSelected", "boxLists",       165,  450,  2970, 1500).look(lightGray, sunken2)
                                                                                     .label("Non-Selected fields :"),
    Row(Kind::List,         "lstNonSelected", "fldNonSelected", 30,   30,   2910, 1440).label("Non-Selected fields :").as<ChooserList>(),
    Row(Kind::Box,          "boxMoveButtons", "boxLists",       3285, 735,  1710, 960 ),
    Row(Kind::Button,       "btnSelect",      "boxMoveButtons", 0,    0,    1710, 435 ).as<SelectButton>(),
    Row(Kind::Text,         "",               "btnSelect",      255,  97,   1200, 240 ).look(clear, none).text(">> Select >>", system8Bold, centred, 3),
    Row(Kind::Button,       "btnUnSelect",    "boxMoveButtons", 0,    525,  1710, 435 ).as<UnSelectButton>(),
    Row(Kind::Text,         "",               "btnUnSelect",    97,   97,   1515, 240 ).look(clear, none).text("<< Un-select <<", system8Bold, centred, 3),
    Row(Kind::Text,         "",               "boxLists",       5160, 165,  1560, 240 ).look(lightGray, none).text("Selected fields :", system10, left, 5),
    Row(Kind::Field,        "fldSelected",    "boxLists",       5160, 450,  2970, 1500).look(lightGray, sunken2)
                                                                                     .label("Selected fields :"),
    Row(Kind::List,         "lstSelected",    "fldSelected",    30,   30,   2910, 1440).label("Selected fields :").as<ChooserList>(),
    Row(Kind::BitmapButton, "btmpNSUp",       "boxLists",       960,  2100, 405,  345 ).look(clear, solid).image("upArrow")
                                                                                     .label("Non-selected field up").as(arrowButton("lstNonSelected", "UP")),
    Row(Kind::BitmapButton, "btmpNSDown",     "boxLists",       1965, 2100, 405,  345 ).look(clear, solid).image("downArrow")
                                                                                     .label("Non-selected field down").as(arrowButton("lstNonSelected", "DOWN")),
    Row(Kind::BitmapButton, "btmpSUp",        "boxLists",       5970, 2115, 405,  345 ).look(clear, solid).image("upArrow")
                                                                                     .label("Selected field up").as(arrowButton("lstSelected", "UP")),
    Row(Kind::BitmapButton, "btmpSDown",      "boxLists",       6975, 2115, 405,  345 ).look(clear, solid).image("downArrow")
                                                                                     .label("Selected field down").as(arrowButton("lstSelected", "DOWN")),
    Row(Kind::Text,         "txtCursorsNote", "boxLists",       2865, 1755, 2610, 780 ).look(green, none).text(cursorsNote, arial10, left).hidden(),

    // Help page.
    Row(Kind::Page,         "pgHelp",         "",               0,    0,    PageWidth, PageHeight).as<PgHelp>(),
    Row(Kind::Box,          "boxHelpPanel",   "pgHelp",         15,   15,   8310, 3420).look(lightGray, raised).as<HelpPanel>(),
    Row(Kind::Text,         "txtHelpTitle",   "boxHelpPanel",   135,  60,   7995, 750 ).look(cyan, sunken).rich(helpTitle()),
    Row(Kind::Box,          "boxHelpFrame",   "boxHelpPanel",   135,  900,  7995, 2010).look(clear, sunken),
    Row(Kind::Text,         "txtHelp",        "boxHelpFrame",   90,   15,   7890, 1980).look(clear, none).font(arial10, left).label("Help").readByKeys()
                                                                                     .rich(helpText()),
    Row(Kind::Button,       "btnReturn",      "boxHelpPanel",   0,    2955, 7995, 390 ).as<ReturnButton>(),
    Row(Kind::Text,         "",               "btnReturn",      3750, 75,   495,  240 ).look(clear, none).text("Done", arial10Bold, left, 0),

    // Progress page: only the progress box is ever seen.
    Row(Kind::Page,         "pgProgress",     "",               0,    0,    PageWidth, PageHeight),
    Row(Kind::Box,          "boxPercentGauge","pgProgress",     15,   15,   4485, 1425).look(lightGray, raised).as<PercentGauge>(),
    Row(Kind::Text,         "txtPleaseWait",  "boxPercentGauge",135,  105,  4185, 480 ).look(clear, sunken).font(arial10, centred)
                                                                                     .label("Progress").as<BlankingText>(),
    Row(Kind::Text,         "",               "boxPercentGauge",15,   690,  4455, 255 ).look(clear, none).text("Percent Complete", system10, centred),
    Row(Kind::Box,          "boxBlinker",     "boxPercentGauge",3870, 1005, 525,  315 ).look(clear, none).as<Blinker>(),
    Row(Kind::Bitmap,       "bmpLeftRed",     "boxBlinker",     0,    0,    495,  285 ).look(clear, none).image("leftRed").hidden().label("Working"),
    Row(Kind::Bitmap,       "bmpRightRed",    "boxBlinker",     0,    0,    495,  285 ).look(clear, none).image("rightRed").label("Working"),
    Row(Kind::Box,          "boxPctGauge",    "boxPercentGauge",30,   945,  3825, 390 ).look(clear, none).label("Percent Complete").as<PctGauge>(),
    Row(Kind::Text,         "txtPct",         "boxPctGauge",    15,   75,   3720, 270 ).look(clear, sunken).font(arial10, centred)
                                                                                     .label("Percent").as<BlankingText>(),
    Row(Kind::Box,          "boxGauge",       "boxPctGauge",    30,   75,   3720, 270 ).look(clear, raised),
    };
    // clang-format on
}

} // namespace tool
