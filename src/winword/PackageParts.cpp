// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/PackageParts.h"

#include "ProgramVersion.h"
#include "winword/XmlText.h"

#include <cstdio>
#include <ctime>

namespace winword {
namespace {

// Builds the small parts of a .docx package as XML strings. packageParts is the way in: it calls
// one helper for each part and pairs the text with the part's name in the package. Those names
// have to agree in three places: the list in packageParts, the overrides in contentTypes and the
// targets in the two relationship parts. The document part is declared and linked here too, but is
// not among the parts returned. Title, author and language pass through xmlText or attribute on
// their way in, because the rest is plain string joining.
constexpr std::string_view kDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
// The root element of each part that uses the w: prefix must carry this declaration, or the part
// is not well-formed to a namespace-aware reader.
constexpr std::string_view kWordNamespace =
    R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";

// Gives the escaped text as a value, so that it can stand in the middle of a string expression.
std::string xmlText(std::string_view text) {
    std::string out;
    appendXmlText(out, text);
    return out;
}

// An attribute value: XML text with its quotes escaped too.
std::string attribute(std::string_view text) {
    std::string out;
    // Quotes are replaced after xmlText has run, so the ampersand of &quot; is not itself escaped.
    // Without this step a quote in the language would end the attribute early.
    for (const char c : xmlText(text)) {
        out += c == '"' ? std::string("&quot;") : std::string(1, c);
    }
    return out;
}

// The two defaults go by file extension; an override gives one part its exact type, without which
// styles.xml would count as mere application/xml. Part names start with a slash here, but not in
// packageParts. A part added there needs its override here.
std::string contentTypes() {
    return std::string(kDeclaration) +
           R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
           R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
           R"(<Default Extension="xml" ContentType="application/xml"/>)"
           R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
           R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)"
           R"(<Override PartName="/word/settings.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml"/>)"
           R"(<Override PartName="/word/fontTable.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.fontTable+xml"/>)"
           R"(<Override PartName="/docProps/core.xml" ContentType="application/vnd.openxmlformats-package.core-properties+xml"/>)"
           R"(<Override PartName="/docProps/app.xml" ContentType="application/vnd.openxmlformats-officedocument.extended-properties+xml"/>)"
           R"(</Types>)";
}

// Targets are relative to the package's root, as this part belongs to the package as a whole.
std::string packageRelationships() {
    return std::string(kDeclaration) +
           R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
           R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
           R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="docProps/core.xml"/>)"
           R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties" Target="docProps/app.xml"/>)"
           R"(</Relationships>)";
}

// These targets are relative to the folder of word/document.xml, so "styles.xml" means
// word/styles.xml. Writing "word/styles.xml" here would point to word/word/styles.xml.
std::string documentRelationships() {
    return std::string(kDeclaration) +
           R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
           R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
           R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings" Target="settings.xml"/>)"
           R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/fontTable" Target="fontTable.xml"/>)"
           R"(</Relationships>)";
}

// The width is in eighths of a point, so 4 draws a line of half a point.
std::string border(const char* side) {
    return std::string("<w:") + side + R"( w:val="single" w:sz="4" w:space="0" w:color="auto"/>)";
}

// Sets the document defaults, the three default styles and one bordered table style. Font sizes
// are in half points, so 20 is 10 pt; cell margins are in twentieths of a point, so 108 is 5.4 pt.
// The table style is based on TableNormal by its id, so the two must be renamed together. The font
// and table style constants go in unescaped and must hold no XML special characters.
std::string styles(const std::string& language) {
    const std::string font(kDefaultFont);
    const std::string fonts = "<w:rFonts w:ascii=\"" + font + "\" w:hAnsi=\"" + font +
                              "\" w:eastAsia=\"" + font + "\" w:cs=\"" + font + "\"/>";
    return std::string(kDeclaration) + "<w:styles " + std::string(kWordNamespace) + ">" +
           "<w:docDefaults><w:rPrDefault><w:rPr>" + fonts +
           R"(<w:sz w:val="20"/><w:szCs w:val="20"/><w:lang w:val=")" + attribute(language) +
           R"(" w:eastAsia=")" + attribute(language) + R"(" w:bidi="ar-SA"/>)" +
           "</w:rPr></w:rPrDefault>"
           R"(<w:pPrDefault><w:pPr><w:spacing w:after="0" w:line="240" w:lineRule="auto"/></w:pPr></w:pPrDefault>)"
           "</w:docDefaults>"
           R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/><w:qFormat/></w:style>)"
           R"(<w:style w:type="character" w:default="1" w:styleId="DefaultParagraphFont"><w:name w:val="Default Paragraph Font"/><w:uiPriority w:val="1"/><w:semiHidden/><w:unhideWhenUsed/></w:style>)"
           R"(<w:style w:type="table" w:default="1" w:styleId="TableNormal"><w:name w:val="Normal Table"/><w:uiPriority w:val="99"/><w:semiHidden/><w:unhideWhenUsed/>)"
           R"(<w:tblPr><w:tblInd w:w="0" w:type="dxa"/><w:tblCellMar><w:top w:w="0" w:type="dxa"/><w:left w:w="108" w:type="dxa"/><w:bottom w:w="0" w:type="dxa"/><w:right w:w="108" w:type="dxa"/></w:tblCellMar></w:tblPr></w:style>)"
           R"(<w:style w:type="table" w:styleId=")" +
           std::string(kTableStyleId) + R"("><w:name w:val=")" + std::string(kTableStyleName) +
           R"("/><w:basedOn w:val="TableNormal"/><w:uiPriority w:val="59"/><w:tblPr><w:tblBorders>)" +
           border("top") + border("left") + border("bottom") + border("right") + border("insideH") +
           border("insideV") +
           "</w:tblBorders></w:tblPr>"
           R"(<w:tblStylePr w:type="firstRow"><w:rPr><w:b/><w:bCs/></w:rPr><w:tcPr><w:shd w:val="clear" w:color="auto" w:fill="D9D9D9"/></w:tcPr></w:tblStylePr>)"
           "</w:style></w:styles>";
}

// The tab stop is in twentieths of a point: 720 is 36 pt, half an inch. Without the
// compatibilityMode setting Word would open the document in compatibility mode.
std::string settings(const std::string& language) {
    return std::string(kDeclaration) + "<w:settings " + std::string(kWordNamespace) + ">" +
           R"(<w:zoom w:percent="100"/><w:defaultTabStop w:val="720"/>)"
           R"(<w:characterSpacingControl w:val="doNotCompress"/>)"
           R"(<w:compat><w:compatSetting w:name="compatibilityMode" w:uri="http://schemas.microsoft.com/office/word" w:val="15"/></w:compat>)"
           R"(<w:themeFontLang w:val=")" +
           attribute(language) + R"("/></w:settings>)";
}

// Describes the same kDefaultFont that styles() names. The details beside the name are fixed text
// and do not follow the constant, so a change of font means changing them as well.
std::string fontTable() {
    return std::string(kDeclaration) + "<w:fonts " + std::string(kWordNamespace) + ">" +
           R"(<w:font w:name=")" + std::string(kDefaultFont) +
           R"("><w:panose1 w:val="020B0604020202020204"/><w:charset w:val="00"/><w:family w:val="swiss"/><w:pitch w:val="variable"/></w:font>)"
           "</w:fonts>";
}

// The author is written twice, as creator and as last modifier. The created time comes from info,
// while the modified time is the caller's time of this save.
std::string coreProperties(const DocumentInfo& info, std::chrono::system_clock::time_point saved) {
    return std::string(kDeclaration) +
           R"(<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties")"
           R"( xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:dcterms="http://purl.org/dc/terms/")"
           R"( xmlns:dcmitype="http://purl.org/dc/dcmitype/" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)"
           "<dc:title>" +
           xmlText(info.title) + "</dc:title><dc:creator>" + xmlText(info.author) +
           "</dc:creator><cp:lastModifiedBy>" + xmlText(info.author) +
           R"(</cp:lastModifiedBy><dcterms:created xsi:type="dcterms:W3CDTF">)" +
           w3cdtf(info.created) +
           R"(</dcterms:created><dcterms:modified xsi:type="dcterms:W3CDTF">)" + w3cdtf(saved) +
           "</dcterms:modified></cp:coreProperties>";
}

// Word's form of a version, "XX.YYYY": 0.1 is "00.0001".
std::string appVersion() {
    // These zeros stand when the version does not start with a number, which gives "00.0000". Of
    // "1.12.3" only 1 and 12 are read, giving "01.0012".
    int major = 0;
    int minor = 0;
    std::sscanf(std::string(program_version::kVersion).c_str(), "%d.%d", &major, &minor);
    char text[16];
    // The remainders keep the numbers within two and four digits, as the width in the format is
    // only a minimum: 112 would otherwise print as three digits.
    std::snprintf(text, sizeof text, "%02d.%04d", major % 100, minor % 10000);
    return text;
}

std::string appProperties() {
    return std::string(kDeclaration) +
           R"(<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties")"
           R"( xmlns:vt="http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes">)"
           "<Application>winword</Application><DocSecurity>0</DocSecurity><AppVersion>" +
           appVersion() + "</AppVersion></Properties>";
}

} // namespace

// Formats in UTC, as the closing Z promises, so the result does not depend on the user's time
// zone. Fractions of a second are lost: the epoch gives "1970-01-01T00:00:00Z", 20 characters,
// well within the buffer.
std::string w3cdtf(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::vector<PackagePart> packageParts(const DocumentInfo& info,
                                      std::chrono::system_clock::time_point saved) {
    // An empty language would leave the w:lang and w:themeFontLang attributes empty. The default
    // is chosen once here, so that styles and settings name the same language.
    const std::string language = info.language.empty() ? "en-US" : info.language;
    return {
        {"[Content_Types].xml", contentTypes()},
        {"_rels/.rels", packageRelationships()},
        {"word/_rels/document.xml.rels", documentRelationships()},
        {"word/styles.xml", styles(language)},
        {"word/settings.xml", settings(language)},
        {"word/fontTable.xml", fontTable()},
        {"docProps/core.xml", coreProperties(info, saved)},
        {"docProps/app.xml", appProperties()},
    };
}

} // namespace winword
