// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/SchemaOrder.h"

#include <QXmlStreamReader>
#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace testing_support {
namespace {

// A parent's children as its schema type lists them; "*" marks one that may repeat, "a|b" a
// choice of either at that place. An unordered model is a choice or an xsd:all: any order.
struct Model {
    // When false, only the comparison with lastIndex is skipped. Unknown names and repeats of an
    // unstarred entry are still reported, so a trPr may hold tblHeader before cantSplit, but not
    // two cantSplit.
    bool ordered = true;
    std::vector<std::string> children;
};

// Names of the sequences copied from the schemas, restricted to nothing: each list is the
// whole sequence of its type, so that a child out of place is found wherever it sits.
const std::map<std::string, Model>& models() {
    // Position in this list is what gets compared, so a new name must go in at its schema place
    // and not at the end. For example b has index 2 and sz index 23: an rPr with sz followed by b
    // is reported, while b followed by sz passes.
    static const std::vector<std::string> runProperties = {"rStyle",
                                                           "rFonts",
                                                           "b",
                                                           "bCs",
                                                           "i",
                                                           "iCs",
                                                           "caps",
                                                           "smallCaps",
                                                           "strike",
                                                           "dstrike",
                                                           "outline",
                                                           "shadow",
                                                           "emboss",
                                                           "imprint",
                                                           "noProof",
                                                           "snapToGrid",
                                                           "vanish",
                                                           "webHidden",
                                                           "color",
                                                           "spacing",
                                                           "w",
                                                           "kern",
                                                           "position",
                                                           "sz",
                                                           "szCs",
                                                           "highlight",
                                                           "u",
                                                           "effect",
                                                           "bdr",
                                                           "shd",
                                                           "fitText",
                                                           "vertAlign",
                                                           "rtl",
                                                           "cs",
                                                           "em",
                                                           "lang",
                                                           "eastAsianLayout",
                                                           "specVanish",
                                                           "oMath",
                                                           "rPrChange"};
    // Serves every pPr, whether it sits in a paragraph, a style or pPrDefault, because models are
    // looked up by name alone. Names here such as numPr, pBdr and tabs have no model of their own
    // below, so they pass while empty but are reported as unknown parents once they hold a child.
    static const std::vector<std::string> paragraphProperties = {"pStyle",
                                                                 "keepNext",
                                                                 "keepLines",
                                                                 "pageBreakBefore",
                                                                 "framePr",
                                                                 "widowControl",
                                                                 "numPr",
                                                                 "suppressLineNumbers",
                                                                 "pBdr",
                                                                 "shd",
                                                                 "tabs",
                                                                 "suppressAutoHyphens",
                                                                 "kinsoku",
                                                                 "wordWrap",
                                                                 "overflowPunct",
                                                                 "topLinePunct",
                                                                 "autoSpaceDE",
                                                                 "autoSpaceDN",
                                                                 "bidi",
                                                                 "adjustRightInd",
                                                                 "snapToGrid",
                                                                 "spacing",
                                                                 "ind",
                                                                 "contextualSpacing",
                                                                 "mirrorIndents",
                                                                 "suppressOverlap",
                                                                 "jc",
                                                                 "textDirection",
                                                                 "textAlignment",
                                                                 "textboxTightWrap",
                                                                 "outlineLvl",
                                                                 "divId",
                                                                 "cnfStyle",
                                                                 "rPr",
                                                                 "sectPr",
                                                                 "pPrChange"};
    // Shared by tblBorders and tblCellMar, so a change here alters what both accept. The entries
    // left and start are separate slots, as are right and end, and each has its own place in the
    // order.
    static const std::vector<std::string> sides = {"top",   "left", "start",   "bottom",
                                                   "right", "end",  "insideH", "insideV"};
    // Keyed by the parent's local name without prefix, so one entry serves that name wherever it
    // occurs and in whichever part. An element needs an entry only if it can have child elements:
    // leaves such as t or gridCol are never looked up. A star ends the whole entry, so "p|tbl*"
    // means any mix of p and tbl at that one place. Keys must stay unique, since the map keeps one
    // entry per key. The lists above are copied in, so they must be defined before this map.
    static const std::map<std::string, Model> all = {
        // wml.xsd: the document part
        {"document", {true, {"background", "body"}}},
        {"body", {true, {"p|tbl*", "sectPr"}}},
        {"p", {true, {"pPr", "r*"}}},
        {"r", {false, {"rPr", "t*", "tab*", "br*"}}},
        {"tbl", {true, {"tblPr", "tblGrid", "tr*"}}},
        {"tblPr",
         {true,
          {"tblStyle", "tblpPr", "tblOverlap", "bidiVisual", "tblStyleRowBandSize",
           "tblStyleColBandSize", "tblW", "jc", "tblCellSpacing", "tblInd", "tblBorders", "shd",
           "tblLayout", "tblCellMar", "tblLook", "tblCaption", "tblDescription", "tblPrChange"}}},
        {"tblBorders", {true, sides}},
        {"tblCellMar", {true, sides}},
        {"tblGrid", {true, {"gridCol*", "tblGridChange"}}},
        {"tr", {true, {"tblPrEx", "trPr", "tc*"}}},
        {"trPr",
         {false,
          {"cnfStyle", "divId", "gridBefore", "gridAfter", "wBefore", "wAfter", "cantSplit",
           "trHeight", "tblHeader", "tblCellSpacing", "jc", "hidden", "ins", "del", "trPrChange"}}},
        {"tc", {true, {"tcPr", "p|tbl*"}}},
        {"tcPr",
         {true,
          {"cnfStyle", "tcW", "gridSpan", "hMerge", "vMerge", "tcBorders", "shd", "noWrap", "tcMar",
           "textDirection", "tcFitText", "vAlign", "hideMark"}}},
        {"sectPr",
         {true,
          {"headerReference*",
           "footerReference*",
           "footnotePr",
           "endnotePr",
           "type",
           "pgSz",
           "pgMar",
           "paperSrc",
           "pgBorders",
           "lnNumType",
           "pgNumType",
           "cols",
           "formProt",
           "vAlign",
           "noEndnote",
           "titlePg",
           "textDirection",
           "bidi",
           "rtlGutter",
           "docGrid",
           "printerSettings",
           "sectPrChange"}}},
        // wml.xsd: styles
        {"styles", {true, {"docDefaults", "latentStyles", "style*"}}},
        {"docDefaults", {true, {"rPrDefault", "pPrDefault"}}},
        {"rPrDefault", {true, {"rPr"}}},
        {"pPrDefault", {true, {"pPr"}}},
        {"rPr", {true, runProperties}},
        {"pPr", {true, paragraphProperties}},
        {"style", {true, {"name",          "aliases",
                          "basedOn",       "next",
                          "link",          "autoRedefine",
                          "hidden",        "uiPriority",
                          "semiHidden",    "unhideWhenUsed",
                          "qFormat",       "locked",
                          "personal",      "personalCompose",
                          "personalReply", "rsid",
                          "pPr",           "rPr",
                          "tblPr",         "trPr",
                          "tcPr",          "tblStylePr*"}}},
        {"tblStylePr", {true, {"pPr", "rPr", "tblPr", "trPr", "tcPr"}}},
        // wml.xsd: settings (CT_Settings, in full up to what winword writes and past it)
        {"settings",
         {true,
          {"writeProtection",
           "view",
           "zoom",
           "removePersonalInformation",
           "removeDateAndTime",
           "doNotDisplayPageBoundaries",
           "displayBackgroundShape",
           "printPostScriptOverText",
           "printFractionalCharacterWidth",
           "printFormsData",
           "embedTrueTypeFonts",
           "embedSystemFonts",
           "saveSubsetFonts",
           "saveFormsData",
           "mirrorMargins",
           "alignBordersAndEdges",
           "bordersDoNotSurroundHeader",
           "bordersDoNotSurroundFooter",
           "gutterAtTop",
           "hideSpellingErrors",
           "hideGrammaticalErrors",
           "activeWritingStyle*",
           "proofState",
           "formsDesign",
           "attachedTemplate",
           "linkStyles",
           "stylePaneFormatFilter",
           "stylePaneSortMethod",
           "documentType",
           "mailMerge",
           "revisionView",
           "trackRevisions",
           "doNotTrackMoves",
           "doNotTrackFormatting",
           "documentProtection",
           "autoFormatOverride",
           "styleLockTheme",
           "styleLockQFSet",
           "defaultTabStop",
           "autoHyphenation",
           "consecutiveHyphenLimit",
           "hyphenationZone",
           "doNotHyphenateCaps",
           "showEnvelope",
           "summaryLength",
           "clickAndTypeStyle",
           "defaultTableStyle",
           "evenAndOddHeaders",
           "bookFoldRevPrinting",
           "bookFoldPrinting",
           "bookFoldPrintingSheets",
           "drawingGridHorizontalSpacing",
           "drawingGridVerticalSpacing",
           "displayHorizontalDrawingGridEvery",
           "displayVerticalDrawingGridEvery",
           "doNotUseMarginsForDrawingGridOrigin",
           "drawingGridHorizontalOrigin",
           "drawingGridVerticalOrigin",
           "doNotShadeFormData",
           "noPunctuationKerning",
           "characterSpacingControl",
           "printTwoOnOne",
           "strictFirstAndLastChars",
           "noLineBreaksAfter",
           "noLineBreaksBefore",
           "savePreviewPicture",
           "doNotValidateAgainstSchema",
           "saveInvalidXml",
           "ignoreMixedContent",
           "alwaysShowPlaceholderText",
           "doNotDemarcateInvalidXml",
           "saveXmlDataOnly",
           "useXSLTWhenSaving",
           "saveThroughXslt",
           "showXMLTags",
           "alwaysMergeEmptyNamespace",
           "updateFields",
           "hdrShapeDefaults",
           "footnotePr",
           "endnotePr",
           "compat",
           "docVars",
           "rsids",
           "mathPr",
           "attachedSchema*",
           "themeFontLang",
           "clrSchemeMapping",
           "doNotIncludeSubdocsInStats",
           "doNotAutoCompressPictures",
           "forceUpgrade",
           "captions",
           "readModeInkLockDown",
           "smartTagType*",
           "schemaLibrary",
           "shapeDefaults",
           "doNotEmbedSmartTags",
           "decimalSymbol",
           "listSeparator"}}},
        // CT_Compat: its many switches come first, the named settings last.
        {"compat", {true, {"compatSetting*"}}},
        // wml.xsd: the font table
        {"fonts", {true, {"font*"}}},
        {"font",
         {true,
          {"altName", "panose1", "charset", "family", "notTrueType", "pitch", "sig", "embedRegular",
           "embedBold", "embedItalic", "embedBoldItalic"}}},
        // opc-coreProperties.xsd: an xsd:all
        {"coreProperties",
         {false,
          {"category", "contentStatus", "created", "creator", "description", "identifier",
           "keywords", "language", "lastModifiedBy", "lastPrinted", "modified", "revision",
           "subject", "title", "version"}}},
        // shared-documentPropertiesExtended.xsd: an xsd:all
        {"Properties",
         {false,
          {"Template",
           "Manager",
           "Company",
           "Pages",
           "Words",
           "Characters",
           "PresentationFormat",
           "Lines",
           "Paragraphs",
           "Slides",
           "Notes",
           "TotalTime",
           "HiddenSlides",
           "MMClips",
           "ScaleCrop",
           "HeadingPairs",
           "TitlesOfParts",
           "LinksUpToDate",
           "CharactersWithSpaces",
           "SharedDoc",
           "HyperlinkBase",
           "HLinks",
           "HyperlinksChanged",
           "DigSig",
           "Application",
           "AppVersion",
           "DocSecurity"}}},
        // opc-contentTypes.xsd and opc-relationships.xsd: choices
        {"Types", {false, {"Default*", "Override*"}}},
        {"Relationships", {false, {"Relationship*"}}},
    };
    // The map is built on the first call and lives until the program ends, so iterators and
    // references into it stay valid for callers.
    return all;
}

// The names an entry of a model stands for.
std::set<std::string> names(const std::string& entry) {
    // A set, so that the caller can ask for an exact name: "t" must not match the entry "tab*",
    // which a search within the text would allow.
    std::set<std::string> result;
    // The star is a mark and not part of a name, so it goes before the split. Reading the last
    // character requires a non-empty entry, which every list in models() must respect.
    std::string rest = entry.back() == '*' ? entry.substr(0, entry.size() - 1) : entry;
    // Cuts off one name per round, and the erase in the loop header drops it together with its
    // bar. For "p|tbl*", rest starts as "p|tbl", bar is 1, "p" is inserted and "tbl" remains. The
    // next search finds no bar and ends the loop.
    for (std::size_t bar; (bar = rest.find('|')) != std::string::npos; rest.erase(0, bar + 1)) {
        result.insert(rest.substr(0, bar));
    }
    // The last name has no bar after it, so the loop leaves it here. For an entry without a choice
    // this is the only name.
    result.insert(rest);
    return result;
}

// An element whose start tag has been read but not yet its end tag, with what is known so far of
// its children. checkSchemaOrder keeps these as a stack, the innermost last, so each nested
// element has its own counts and position.
struct Open {
    std::string name;
    // The highest index in the model's children reached so far. It starts below 0 so that a first
    // child at index 0, or at any other, is not taken as late.
    int lastIndex = -1;
    // One counter for each entry of the parent's model, at the same index. It stays empty until
    // the first child arrives, as the model is looked up only then.
    std::vector<int> counts;
};

} // namespace

// Walks one XML part and returns a description of the first problem, or an empty string if there
// is none. Each start tag is checked against the model of the element around it: the parent must
// be known, the child allowed there, not repeated unless starred, and not behind a later sibling.
// Attributes, text and namespaces are not looked at, and an absent child is not reported, so an
// empty result speaks only for the names, repeats and order of the elements present.
std::string checkSchemaOrder(const QByteArray& part) {
    QXmlStreamReader xml(part);
    std::vector<Open> open;
    while (!xml.atEnd()) {
        // On malformed input this yields an invalid token, which matches neither branch below. The
        // stack is then left alone and the loop ends, because atEnd() is also true after an error.
        xml.readNext();
        if (xml.isStartElement()) {
            // name() gives the local name without its prefix, so w:tbl arrives as "tbl", the form
            // used in models().
            const std::string name = xml.name().toString().toStdString();
            // The root has no parent to be checked against, so its own name is accepted whatever
            // it is. Its children are still checked, and an unknown root is reported as soon as it
            // holds one.
            if (!open.empty()) {
                // This reference points into the vector and becomes invalid when push_back below
                // makes it grow, so it must not be used after this block.
                Open& parent = open.back();
                const auto model = models().find(parent.name);
                // A parent without a model is an error and not skipped, so new kinds of output
                // cannot pass unchecked. A tcBorders holding a top, for instance, stops here until
                // tcBorders gets an entry in models().
                if (model == models().end()) {
                    return "no content model known for <" + parent.name + ">, which holds <" +
                           name + ">";
                }
                const auto& children = model->second.children;
                // Finds the entry rather than the bare name: p and tbl inside a body both give the
                // entry "p|tbl*", and so the same index and the same counter. That is what lets
                // paragraphs and tables alternate freely.
                const auto found = std::find_if(children.begin(), children.end(),
                                                [&](auto& c) { return names(c).contains(name); });
                if (found == children.end()) {
                    return "<" + parent.name + "> may not hold <" + name + ">";
                }
                const int index = static_cast<int>(found - children.begin());
                // Only the first child makes this grow, with counters set to 0. Later calls change
                // nothing, because the parent keeps its name and therefore its model.
                parent.counts.resize(children.size());
                // Counts per entry, so the names of an unstarred choice would share a single use.
                // This comes before the order check: in a tc with tcPr, p, tcPr the second tcPr is
                // reported as coming twice, not as late.
                if (++parent.counts[static_cast<std::size_t>(index)] > 1 && found->back() != '*') {
                    return "<" + name + "> comes twice in <" + parent.name + ">";
                }
                // An equal index is allowed, since that is a starred entry repeating. In a body,
                // the children p, tbl, sectPr give 0, 0, 1 and pass, while a p after the sectPr
                // gives 0 < 1 and is reported.
                if (model->second.ordered && index < parent.lastIndex) {
                    // Names the entry as written in the model, not the sibling actually met: a
                    // tcPr after a paragraph reads "<tcPr> comes too late in <tc>, after
                    // <p|tbl*>". lastIndex is at least 1 here, as it is greater than index, so it
                    // is a valid position.
                    return "<" + name + "> comes too late in <" + parent.name + ">, after <" +
                           children[static_cast<std::size_t>(parent.lastIndex)] + ">";
                }
                // In an ordered model the index is never lower at this point. The maximum matters
                // for unordered ones, where a child may go back and the highest place is kept.
                parent.lastIndex = std::max(parent.lastIndex, index);
            }
            // Pushed only after the check against the parent, so that back() was still the parent
            // above. An empty element such as <b/> also comes as a start and an end, so each push
            // gets its pop.
            open.push_back({name, -1, {}});
        } else if (xml.isEndElement()) {
            // The reader reports an end tag only if it matches an open start tag, so the stack
            // cannot be empty here. The parent is on top again, with its counts and position as
            // they were.
            open.pop_back();
        }
    }
    // Asked after the loop because an error ends it just as the end of the document does. A part
    // that is cut off also ends up here. A wrong child met before the broken place has already
    // been returned, so that message takes precedence.
    if (xml.hasError()) {
        return "not well-formed: " + xml.errorString().toStdString() + " at line " +
               std::to_string(xml.lineNumber());
    }
    return {};
}

} // namespace testing_support
