#include "shell/FormLayout.h"

#include "chooser/ChooserControls.h"
#include "chooser/FieldChooser.h"
#include "export/ExportButton.h"
#include "indicators/BlankingText.h"
#include "indicators/Blinker.h"
#include "indicators/PercentGauge.h"
#include "indicators/StatusLight.h"
#include "shell/Pages.h"
#include "tables/ExportTableField.h"

namespace tool {

using namespace host::ui;

namespace {

const Colour lightGray = Colour::of(LightGray);
const Colour clear = Colour::none();
const Frame noFrame{FrameStyle::None, TwipsPerPixel};
const Frame raised{FrameStyle::Raised, TwipsPerPixel};
const Frame sunken{FrameStyle::Sunken, TwipsPerPixel};
const Frame sunkenWide{FrameStyle::Sunken, 2 * TwipsPerPixel};
const Frame solid{FrameStyle::Solid, TwipsPerPixel};

const Font system10{"System", 10};
const Font system8Bold{"System", 8, true};
const Font arial9{"Arial", 9};
const Font arial10{"Arial", 10};
const Font arial10Bold{"Arial", 10, true};

// Short, since the tables below call it on every line.
constexpr auto row = &placedRow;

LayoutRow look(LayoutRow r, Colour colour, Frame frame) {
    r.colour = colour;
    r.frame = frame;
    return r;
}

LayoutRow caption(std::string container, int32_t x, int32_t y, int32_t w, int32_t h,
                  std::string text, Font font, int hotKey, Alignment alignment = Alignment::Left,
                  Colour colour = clear) {
    LayoutRow r = look(row(Kind::Text, "", std::move(container), x, y, w, h), colour, noFrame);
    r.text = std::move(text);
    r.font = std::move(font);
    r.hotKeyIndex = hotKey;
    r.alignment = alignment;
    return r;
}

LayoutRow image(Kind kind, std::string name, std::string container, int32_t x, int32_t y, int32_t w,
                int32_t h, std::string picture, bool visible = true) {
    LayoutRow r =
        look(row(kind, std::move(name), std::move(container), x, y, w, h), clear, noFrame);
    r.image = std::move(picture);
    r.visible = visible;
    return r;
}

template <class T> LayoutRow with(LayoutRow r) {
    r.make = make<T>();
    return r;
}

LayoutRow text(LayoutRow r, Font font, Alignment alignment) {
    r.font = std::move(font);
    r.alignment = alignment;
    return r;
}

void addMainPage(std::vector<LayoutRow>& rows) {
    rows.push_back(with<PgMain>(row(Kind::Page, "pgMain", "", 0, 0, PageWidth, PageHeight)));
    rows.push_back(
        look(row(Kind::Box, "boxTopPanel", "pgMain", 15, 15, 8310, 810), lightGray, raised));

    rows.push_back(row(Kind::Button, "btnHelp", "boxTopPanel", 105, 90, 630, 630));
    rows.push_back(image(Kind::Bitmap, "", "btnHelp", 120, 60, 360, 450, "help"));

    LayoutRow table = look(row(Kind::Field, "fldExportTable", "boxTopPanel", 885, 230, 3900, 270),
                           lightGray, noFrame);
    table.font = arial10;
    rows.push_back(with<ExportTableField>(table));
    rows.push_back(caption("fldExportTable", 30, 0, 1230, 240, "Export table:", system10, 8));

    rows.push_back(with<BlankingText>(
        text(look(row(Kind::Text, "txtNbrRecs", "boxTopPanel", 2220, 540, 2535, 240), lightGray,
                  noFrame),
             arial9, Alignment::Center)));

    rows.push_back(
        with<ExportButton>(row(Kind::Button, "btnExport", "boxTopPanel", 4995, 90, 1395, 630)));
    rows.push_back(image(Kind::Bitmap, "", "btnExport", 60, 60, 540, 495, "export"));
    rows.push_back(caption("btnExport", 637, 172, 630, 240, "Export", system10, 1));

    rows.push_back(with<StatusLight>(look(
        row(Kind::Box, "boxStatusLight", "boxTopPanel", 6450, 120, 315, 630), lightGray, noFrame)));
    rows.push_back(
        image(Kind::Bitmap, "bmpRedLight", "boxStatusLight", 0, 60, 285, 480, "redLight", false));
    rows.push_back(
        image(Kind::Bitmap, "bmpGrayLight", "boxStatusLight", 0, 60, 285, 495, "grayLight", false));
    rows.push_back(
        image(Kind::Bitmap, "bmpGreenLight", "boxStatusLight", 0, 60, 285, 495, "greenLight"));

    rows.push_back(row(Kind::Button, "btnDone", "boxTopPanel", 6825, 90, 1395, 630));
    rows.push_back(image(Kind::Bitmap, "", "btnDone", 135, 60, 390, 495, "done"));
    rows.push_back(caption("btnDone", 592, 195, 510, 240, "Done", system10, 0));

    rows.push_back(with<FieldChooser>(
        look(row(Kind::Box, "boxLists", "pgMain", 15, 825, 8310, 2610), lightGray, raised)));
    rows.push_back(caption("boxLists", 165, 165, 2010, 240, "Non-Selected fields :", system10, 0,
                           Alignment::Left, lightGray));
    rows.push_back(look(row(Kind::Field, "fldNonSelected", "boxLists", 165, 450, 2970, 1500),
                        lightGray, sunkenWide));
    rows.push_back(
        with<ChooserList>(row(Kind::List, "lstNonSelected", "fldNonSelected", 30, 30, 2910, 1440)));
    rows.push_back(row(Kind::Box, "boxMoveButtons", "boxLists", 3285, 735, 1710, 960));
    rows.push_back(
        with<SelectButton>(row(Kind::Button, "btnSelect", "boxMoveButtons", 0, 0, 1710, 435)));
    rows.push_back(caption("btnSelect", 255, 97, 1200, 240, ">> Select >>", system8Bold, 3,
                           Alignment::Center));
    rows.push_back(with<UnSelectButton>(
        row(Kind::Button, "btnUnSelect", "boxMoveButtons", 0, 525, 1710, 435)));
    rows.push_back(caption("btnUnSelect", 97, 97, 1515, 240, "<< Un-select <<", system8Bold, 3,
                           Alignment::Center));
    rows.push_back(caption("boxLists", 5160, 165, 1560, 240, "Selected fields :", system10, 5,
                           Alignment::Left, lightGray));
    rows.push_back(look(row(Kind::Field, "fldSelected", "boxLists", 5160, 450, 2970, 1500),
                        lightGray, sunkenWide));
    rows.push_back(
        with<ChooserList>(row(Kind::List, "lstSelected", "fldSelected", 30, 30, 2910, 1440)));

    for (const auto& [name, x, y, picture, list, direction] :
         {std::tuple{"btmpNSUp", 960, 2100, "upArrow", "lstNonSelected", "UP"},
          std::tuple{"btmpNSDown", 1965, 2100, "downArrow", "lstNonSelected", "DOWN"},
          std::tuple{"btmpSUp", 5970, 2115, "upArrow", "lstSelected", "UP"},
          std::tuple{"btmpSDown", 6975, 2115, "downArrow", "lstSelected", "DOWN"}}) {
        LayoutRow arrow = image(Kind::BitmapButton, name, "boxLists", x, y, 405, 345, picture);
        arrow.frame = solid;
        arrow.make = arrowButton(list, direction);
        rows.push_back(arrow);
    }

    LayoutRow note = caption("boxLists", 2865, 1755, 2610, 780,
                             "CURSORS.DLL must be on your path or in the working dir. You can find "
                             "it in the same directory with this tool.",
                             arial10, -1, Alignment::Left, Colour::of(rgb(0, 255, 0)));
    note.name = "txtCursorsNote";
    note.visible = false;
    rows.push_back(note);
}

void addHelpPage(std::vector<LayoutRow>& rows) {
    rows.push_back(row(Kind::Page, "pgHelp", "", 0, 0, PageWidth, PageHeight));
    rows.push_back(
        look(row(Kind::Box, "boxHelpPanel", "pgHelp", 15, 15, 8310, 3420), lightGray, raised));
    rows.push_back(look(row(Kind::Text, "txtHelpTitle", "boxHelpPanel", 135, 60, 7995, 750),
                        Colour::of(Cyan), sunken));
    rows.push_back(
        look(row(Kind::Box, "boxHelpFrame", "boxHelpPanel", 135, 900, 7995, 2010), clear, sunken));
    rows.push_back(
        text(look(row(Kind::Text, "txtHelp", "boxHelpFrame", 90, 15, 7890, 1980), clear, noFrame),
             arial10, Alignment::Left));
    rows.push_back(row(Kind::Button, "btnReturn", "boxHelpPanel", 0, 2955, 7995, 390));
    rows.push_back(caption("btnReturn", 3750, 75, 495, 240, "Done", arial10Bold, 0));
}

void addProgressPage(std::vector<LayoutRow>& rows) {
    rows.push_back(row(Kind::Page, "pgProgress", "", 0, 0, PageWidth, PageHeight));
    rows.push_back(with<PercentGauge>(look(
        row(Kind::Box, "boxPercentGauge", "pgProgress", 15, 15, 4485, 1425), lightGray, raised)));
    rows.push_back(with<BlankingText>(
        text(look(row(Kind::Text, "txtPleaseWait", "boxPercentGauge", 135, 105, 4185, 480), clear,
                  sunken),
             arial10, Alignment::Center)));
    rows.push_back(caption("boxPercentGauge", 15, 690, 4455, 255, "Percent Complete", system10, -1,
                           Alignment::Center));
    rows.push_back(with<Blinker>(look(
        row(Kind::Box, "boxBlinker", "boxPercentGauge", 3870, 1005, 525, 315), clear, noFrame)));
    rows.push_back(
        image(Kind::Bitmap, "bmpLeftRed", "boxBlinker", 0, 0, 495, 285, "leftRed", false));
    rows.push_back(image(Kind::Bitmap, "bmpRightRed", "boxBlinker", 0, 0, 495, 285, "rightRed"));
    rows.push_back(with<PctGauge>(look(
        row(Kind::Box, "boxPctGauge", "boxPercentGauge", 30, 945, 3825, 390), clear, noFrame)));
    rows.push_back(with<BlankingText>(
        text(look(row(Kind::Text, "txtPct", "boxPctGauge", 15, 75, 3720, 270), clear, sunken),
             arial10, Alignment::Center)));
    rows.push_back(
        look(row(Kind::Box, "boxGauge", "boxPctGauge", 30, 75, 3720, 270), clear, raised));
}

} // namespace

std::vector<LayoutRow> formLayout() {
    std::vector<LayoutRow> rows;
    addMainPage(rows);
    addHelpPage(rows);
    addProgressPage(rows);
    return rows;
}

std::vector<EditAreaRow> formEditAreas() {
    return {EditAreaRow{"fldExportTable", 1335, 0, 2535, 270, Colour::of(White),
                        Frame{FrameStyle::Sunken, TwipsPerPixel}}};
}

} // namespace tool
