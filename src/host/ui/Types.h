// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Value types and constants that form code shares with the host runtime. Nothing here knows
// about widgets: a form is written against these types alone.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace host::ui {

// Positions and sizes are twips (1440 to the inch), drawn at 15 twips to the pixel.
constexpr int32_t TwipsPerPixel = 15;

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// x and y are the top-left corner in the container's coordinates; w and h the size.
struct Rect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The host's logical constants, so that calls read delayScreenUpdates(Yes).
constexpr bool Yes = true;
constexpr bool No = false;

// Whether a timer ticks once or again and again.
enum class Ticks { Once, Repeatedly };

enum class Kind { Form, Page, Box, Field, List, Button, BitmapButton, Bitmap, Text };
const char* kindName(Kind kind);

enum MouseShape : int {
    MouseArrow = 0,
    MouseWait = 1,
    MouseCross = 2,
    MouseIBeam = 3,
    MouseOther = 99
};

enum RasterOperation : int { SourceCopy = 0, NotSourceCopy = 1 };

// Error codes that a handler sets with Event::setErrorCode. Any non-zero code refuses what the
// event asked for (a departure, a value, a mouse-up's default).
constexpr int NoError = 0;
constexpr int UserError = 1;
constexpr int CannotDepart = 2;

// Why the focus moves. Only the user's own moves (click, Tab, the page keys) are UserMove.
enum MoveReason : int { UserMove = 1, ProgramMove = 2, StartupMove = 3 };

// Menu event ids. Alt plus a key arrives as MenuControlKeyMenu with the key's character code.
constexpr int MenuControlKeyMenu = 1001;

// Colours are long integers with red in the low byte (0x00BBGGRR).
constexpr int32_t rgb(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}
constexpr int32_t Black = rgb(0, 0, 0);
constexpr int32_t White = rgb(255, 255, 255);
constexpr int32_t Red = rgb(255, 0, 0);
constexpr int32_t Green = rgb(0, 255, 0);
constexpr int32_t Blue = rgb(0, 0, 255);
constexpr int32_t Yellow = rgb(255, 255, 0);
constexpr int32_t Cyan = rgb(0, 255, 255);
constexpr int32_t Magenta = rgb(255, 0, 255);
constexpr int32_t Gray = rgb(128, 128, 128);
constexpr int32_t LightGray = rgb(192, 192, 192);
constexpr int32_t DarkGray = rgb(64, 64, 64);
constexpr int32_t DarkRed = rgb(128, 0, 0);
constexpr int32_t DarkGreen = rgb(0, 128, 0);
constexpr int32_t DarkBlue = rgb(0, 0, 128);
constexpr int32_t Teal = rgb(0, 128, 128);

// The name of a constant of a group ("Colors": "Red", "Green", "Gray", ...); "" when the value
// has no name in that group.
std::string constantValueToName(const std::string& group, int32_t value);

// System metric indices answered by SystemMetrics (sizes in pixels).
constexpr uint16_t SM_CYCAPTION = 4;
constexpr uint16_t SM_CXBORDER = 5;
constexpr uint16_t SM_CXFRAME = 32;
constexpr uint16_t SM_CYFRAME = 33;

// Look of an object.
struct Colour {
    int32_t rgb = LightGray;
    bool clear = false; // no fill: the container shows through
    static Colour none() { return {0, true}; }
    static Colour of(int32_t value) { return {value, false}; }
    friend bool operator==(const Colour&, const Colour&) = default;
};

enum class FrameStyle { None, Solid, Raised, Sunken };

struct Frame {
    FrameStyle style = FrameStyle::None;
    int32_t width = TwipsPerPixel; // twips
    friend bool operator==(const Frame&, const Frame&) = default;
};

struct Font {
    std::string family; // "" is the host's default font
    int points = 0;     // 0 is the host's default size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    friend bool operator==(const Font&, const Font&) = default;
};

enum class Alignment { Left, Center, Right };

// Formatted text for text objects: paragraphs of runs. A run without its own family or size
// takes the object's font.
enum TextStyle : unsigned { Plain = 0, Bold = 1, Italic = 2, Underline = 4 };

struct TextRun {
    TextRun() = default;
    TextRun(std::string runText, unsigned style = Plain, std::string runFamily = {},
            int runPoints = 0)
        : text(std::move(runText)), bold(style & Bold), italic(style & Italic),
          underline(style & Underline), family(std::move(runFamily)), points(runPoints) {}
    TextRun(const char* runText, unsigned style = Plain) : TextRun(std::string(runText), style) {}

    std::string text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::string family;
    int points = 0;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

struct TextParagraph {
    TextParagraph() = default;
    TextParagraph(std::vector<TextRun> paragraphRuns, Alignment align = Alignment::Left)
        : runs(std::move(paragraphRuns)), alignment(align) {}
    std::vector<TextRun> runs;
    Alignment alignment = Alignment::Left;
    friend bool operator==(const TextParagraph&, const TextParagraph&) = default;
};

using RichText = std::vector<TextParagraph>;

// A picture drawn by code: width × height pixels, row by row, each 0xAARRGGBB.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
};

// Images are found by the name that a layout row gives: first among those registered here,
// else as a resource or file path (":/shell/help.png").
void registerImage(const std::string& name, Image image);
const Image* findImage(const std::string& name);
// A picture kept as XPM text (the lines of an XPM file's array), under a name as above.
void registerImage(const std::string& name, const char* const* xpm);
const char* const* findXpmImage(const std::string& name);

} // namespace host::ui
