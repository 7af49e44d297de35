// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/ui/Types.h"

#include "host/ui/Services.h"

#include <cmath>
#include <map>
#include <utility>

namespace host::ui {

// Names kinds and colours, keeps pictures under names, and converts between pixels and twips.
// Pictures live in two separate stores, one for pixel images and one for XPM text, so a name
// registered in one is not found through the other and may stand in both. Entries are replaced but
// not removed, while the conversions keep no state and take their scale from the caller.
const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::Form:
        return "form";
    case Kind::Page:
        return "page";
    case Kind::Box:
        return "box";
    case Kind::Field:
        return "field";
    case Kind::List:
        return "list";
    case Kind::Button:
        return "button";
    case Kind::BitmapButton:
        return "bitmap button";
    case Kind::Bitmap:
        return "bitmap";
    case Kind::Text:
        return "text";
    }
    // Reached only by a value outside the enumerators; with no default case, compilers can warn
    // when a new Kind lacks its name.
    return "object";
}

std::string constantValueToName(const std::string& group, int32_t value) {
    if (group != "Colors") {
        return {};
    }
    static const std::pair<int32_t, const char*> colours[] = {
        {Black, "Black"},         {White, "White"},       {Red, "Red"},
        {Green, "Green"},         {Blue, "Blue"},         {Yellow, "Yellow"},
        {Cyan, "Cyan"},           {Magenta, "Magenta"},   {Gray, "Gray"},
        {LightGray, "LightGray"}, {DarkGray, "DarkGray"}, {DarkRed, "DarkRed"},
        {DarkGreen, "DarkGreen"}, {DarkBlue, "DarkBlue"}, {Teal, "Teal"},
    };
    // Only an exact match counts: 0x0000FF gives "Red", 0x0000FE gives "".
    for (const auto& [colour, name] : colours) {
        if (colour == value) {
            return name;
        }
    }
    return {};
}

namespace {
// Built on first use, so static initialisers elsewhere may register images in whatever order they
// run.
std::map<std::string, Image>& imageStore() {
    static std::map<std::string, Image> store;
    return store;
}
} // namespace

// Registering a name again overwrites the Image in place, so pointers from findImage stay valid
// but then show the new picture.
void registerImage(const std::string& name, Image image) {
    imageStore()[name] = std::move(image);
}

const Image* findImage(const std::string& name) {
    auto it = imageStore().find(name);
    return it == imageStore().end() ? nullptr : &it->second;
}

namespace {
std::map<std::string, const char* const*>& xpmStore() {
    static std::map<std::string, const char* const*> store;
    return store;
}
} // namespace

// Keeps only the pointer: the XPM array must outlive every lookup.
void registerImage(const std::string& name, const char* const* xpm) {
    xpmStore()[name] = xpm;
}

const char* const* findXpmImage(const std::string& name) {
    auto it = xpmStore().find(name);
    return it == xpmStore().end() ? nullptr : it->second;
}

// A scale that is not positive counts as 1. At scale 2 a pixel is 7.5 twips, so 3 pixels make
// 22.5, rounded away from zero to 23.
Point pixelsToTwips(Point pixels, double scale) {
    const double perPixel = TwipsPerPixel / (scale > 0 ? scale : 1.0);
    return {static_cast<int32_t>(std::lround(pixels.x * perPixel)),
            static_cast<int32_t>(std::lround(pixels.y * perPixel))};
}

// The inverse up to rounding: at scale 2, 23 twips give 3.07, so 3 pixels again.
Point twipsToPixels(Point twips, double scale) {
    const double perTwip = (scale > 0 ? scale : 1.0) / TwipsPerPixel;
    return {static_cast<int32_t>(std::lround(twips.x * perTwip)),
            static_cast<int32_t>(std::lround(twips.y * perTwip))};
}

} // namespace host::ui
