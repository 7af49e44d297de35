// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/system/Text.h"

#include "host/system/Failure.h"
#include "host/system/Utf8.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace host::system {

namespace {

// Formats, trims, searches, matches and escapes UTF-8 texts. Work that counts characters turns the
// text into code points with characters() and back with utf8(), while trimming and the functions
// for display work on bytes. The format overloads parse their codes into a FormatSpec, shape a
// number or a text by it, and end in pad, which fills up to the width. shownText cuts by bytes and
// leaves the escaping to visibleBytes. The functions share no changing state.
std::u32string characters(const std::string& text) {
    const QList<uint> ucs4 = QString::fromUtf8(text).toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

std::string utf8(const std::u32string& text) {
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())).toStdString();
}

enum class Align { Default, Left, Right, Centre };
enum class Case { AsIs, Upper, Lower, Capitals };

// The parsed form of a code list. The defaults mean "not asked for": width 0 pads nothing, and
// decimals -1 gives a number its shortest form through strval.
struct FormatSpec {
    int width = 0;
    int decimals = -1;
    Align align = Align::Default;
    Case letterCase = Case::AsIs;
    bool grouping = false;
    bool zeros = false;
    bool currency = false;
    bool stars = false;
    bool blankZero = false;

    // Codes are put in upper case first, so "w5" equals "W5". They apply from left to right: a
    // later width, alignment or case replaces an earlier one, while E flags add up.
    static FormatSpec parse(const std::string& formatCodes) {
        FormatSpec f;
        const QStringList codes =
            QString::fromUtf8(formatCodes).toUpper().split(',', Qt::SkipEmptyParts);
        for (const QString& rawCode : codes) {
            const QString code = rawCode.trimmed();
            const auto bad = [&] {
                throw Failure("unknown format code \"" + code.toStdString() + "\"");
            };
            if (code.isEmpty()) {
                continue;
            }
            const QString rest = code.mid(1);
            switch (code[0].unicode()) {
            case 'W': {
                const QStringList parts = rest.split('.');
                // "W8.2" gives the parts "8" and "2"; a third part, or a width that is no number
                // (a bare "W" too), is refused.
                bool ok = parts.size() <= 2;
                f.width = ok ? parts[0].toInt(&ok) : 0;
                if (ok && parts.size() == 2) {
                    f.decimals = parts[1].toInt(&ok);
                }
                // The limits also keep formatNumber within its buffer: the largest double has 309
                // digits before the point, and 100 decimals with the point make 410 characters.
                if (!ok || f.width < 0 || f.width > 1000 || f.decimals > 100) {
                    bad();
                }
                break;
            }
            case 'A':
                if (rest == "L") {
                    f.align = Align::Left;
                } else if (rest == "R") {
                    f.align = Align::Right;
                } else if (rest == "C") {
                    f.align = Align::Centre;
                } else {
                    bad();
                }
                break;
            case 'C':
                if (rest == "U") {
                    f.letterCase = Case::Upper;
                } else if (rest == "L") {
                    f.letterCase = Case::Lower;
                } else if (rest == "C") {
                    f.letterCase = Case::Capitals;
                } else {
                    bad();
                }
                break;
            case 'E':
                if (rest.isEmpty()) {
                    bad();
                }
                for (QChar flag : rest) {
                    switch (flag.unicode()) {
                    case 'C':
                        f.grouping = true;
                        break;
                    case 'Z':
                        f.zeros = true;
                        break;
                    case '$':
                        f.currency = true;
                        break;
                    case '*':
                        f.stars = true;
                        break;
                    case 'B':
                        f.blankZero = true;
                        break;
                    // Accepted without effect, since the plain form is what a number gets without
                    // flags.
                    case 'N':
                    case 'W':
                        break;
                    default:
                        bad();
                    }
                }
                break;
            default:
                bad();
            }
        }
        return f;
    }
};

// Fills `text` to the width in characters, with `fallback` as the alignment when the codes gave
// none. A text as long as the width or longer comes back unchanged.
std::string pad(const std::string& text, const FormatSpec& f, Align fallback, char32_t fill) {
    std::u32string chars = characters(text);
    const int64_t missing = f.width - static_cast<int64_t>(chars.size());
    if (missing <= 0) {
        return text;
    }
    const Align align = f.align == Align::Default ? fallback : f.align;
    const size_t total = static_cast<size_t>(missing);
    // An odd blank goes after a centred text: "a" in width 4 lacks 3, so 1 goes before it and 2
    // after.
    const size_t before = align == Align::Right ? total : align == Align::Centre ? total / 2 : 0;
    return utf8(std::u32string(before, fill) + chars + std::u32string(total - before, fill));
}

// Expects the whole part only, without sign or decimals. A comma goes where the digits left are a
// multiple of three: "1234567" gets one before index 1 (6 left) and index 4 (3 left), giving
// "1,234,567".
std::string group(const std::string& digits) {
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) {
            out += ',';
        }
        out += digits[i];
    }
    return out;
}

// Builds the digits from the absolute value and keeps the sign apart, so that grouping and leading
// zeros never have to step around it.
std::string formatNumber(const FormatSpec& f, double value) {
    // Tests the value, not its rounded text: 0.001 with two decimals still shows "0.00". The field
    // is filled with blanks even when stars are asked for.
    if (f.blankZero && value == 0) {
        return pad("", f, Align::Right, U' ');
    }
    std::string body;
    if (f.decimals >= 0 && std::isfinite(value)) {
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, "%.*f", f.decimals, std::fabs(value));
        body = buffer;
    } else {
        body = strval(std::fabs(value));
    }
    // A number that rounds to nothing loses its minus: -0.004 with two decimals has the body
    // "0.00", in which no other character than "0" and "." is found.
    const bool negative = std::signbit(value) && body.find_first_not_of("0.") != std::string::npos;
    if (f.grouping) {
        const size_t point = body.find('.');
        body =
            group(body.substr(0, point)) + (point == std::string::npos ? "" : body.substr(point));
    }
    std::string sign = negative ? "-" : "";
    if (f.currency) {
        sign += "$";
    }
    // Zeros go between sign and digits: -12.5 with "W8.2,EZ" has the sign "-" and the body
    // "12.50", lacks 2, and becomes "-0012.50". pad then finds nothing missing.
    if (f.zeros && f.width > 0) {
        const int64_t missing = f.width - static_cast<int64_t>(sign.size() + body.size());
        if (missing > 0) {
            body.insert(0, static_cast<size_t>(missing), '0');
        }
    }
    return pad(sign + body, f, Align::Right, f.stars ? U'*' : U' ');
}

} // namespace

std::string format(const std::string& formatCodes, double value) {
    return formatNumber(FormatSpec::parse(formatCodes), value);
}

std::string format(const std::string& formatCodes, int64_t value) {
    return formatNumber(FormatSpec::parse(formatCodes), static_cast<double>(value));
}

// The case is changed before padding, because upper may lengthen a text ("ß" becomes "SS") and the
// width must count the result. Decimals and the number flags other than the star fill have no
// effect here.
std::string format(const std::string& formatCodes, const std::string& text) {
    const FormatSpec f = FormatSpec::parse(formatCodes);
    std::string shaped = text;
    switch (f.letterCase) {
    case Case::Upper:
        shaped = upper(text);
        break;
    case Case::Lower:
        shaped = lower(text);
        break;
    case Case::Capitals: {
        QString s = QString::fromUtf8(text).toLower();
        for (qsizetype i = 0; i < s.size(); ++i) {
            // A letter starts a word unless a letter or digit stands before it: "o'neil 3RD"
            // becomes "O'Neil 3rd".
            if (s[i].isLetter() && (i == 0 || !s[i - 1].isLetterOrNumber())) {
                s[i] = s[i].toUpper();
            }
        }
        shaped = s.toStdString();
        break;
    }
    case Case::AsIs:
        break;
    }
    return pad(shaped, f, Align::Left, f.stars ? U'*' : U' ');
}

// Only blanks are dropped here; a leading tab stays and ends the search, unlike in rTrim.
std::string ltrim(const std::string& text) {
    const size_t begin = text.find_first_not_of(' ');
    return begin == std::string::npos ? "" : text.substr(begin);
}

std::string rTrim(const std::string& text) {
    const size_t end = text.find_last_not_of(" \t");
    return end == std::string::npos ? "" : text.substr(0, end + 1);
}

void rTrimInPlace(std::string& text) {
    const size_t end = text.find_last_not_of(" \t");
    text.resize(end == std::string::npos ? 0 : end + 1);
}

std::string upper(const std::string& text) {
    return QString::fromUtf8(text).toUpper().toStdString();
}

// Maps code point by code point, so the number of characters stays the same, which QString's
// toUpper does not promise.
std::string upperEachCharacter(const std::string& text) {
    std::u32string characters = QString::fromUtf8(text).toStdU32String();
    for (char32_t& c : characters) {
        c = QChar::toUpper(c);
    }
    return QString::fromStdU32String(characters).toStdString();
}

std::string lower(const std::string& text) {
    return QString::fromUtf8(text).toLower().toStdString();
}

std::string substr(const std::string& text, int64_t start, int64_t count) {
    const std::u32string chars = characters(text);
    // -1 is the one negative count with a meaning, the rest of the text; other negative counts
    // give "". A count past the end is cut to what is there.
    if (start < 1 || start > static_cast<int64_t>(chars.size()) || count == 0 || count < -1) {
        return "";
    }
    const size_t from = static_cast<size_t>(start - 1);
    return utf8(chars.substr(from, count < 0 ? std::u32string::npos : static_cast<size_t>(count)));
}

int64_t search(const std::string& text, const std::string& what) {
    // Without this, find would report an empty `what` at index 0, which would come out as position
    // 1.
    if (what.empty()) {
        return 0;
    }
    const std::u32string haystack = characters(text);
    const size_t at = haystack.find(characters(what));
    return at == std::u32string::npos ? 0 : static_cast<int64_t>(at) + 1;
}

// Splits the pattern at each ".." into literals, ties the first and last to the ends of the text,
// and looks for the others in between. `runs` is written only on a match, and emptied when the
// pattern has no "..".
bool match(const std::string& text, const std::string& pattern, std::vector<std::string>* runs) {
    const std::u32string chars = characters(text);
    const std::u32string pat = characters(pattern);
    std::vector<std::u32string> literals;
    for (size_t from = 0;;) {
        // "a..b" gives "a" and "b"; "..X.." gives "", "X" and "", so head and tail may be empty.
        // Of three dots in a row the first two are the wildcard and the third a literal.
        const size_t dots = pat.find(U"..", from);
        literals.push_back(
            pat.substr(from, dots == std::u32string::npos ? std::u32string::npos : dots - from));
        if (dots == std::u32string::npos) {
            break;
        }
        from = dots + 2;
    }
    const std::u32string& head = literals.front();
    if (literals.size() == 1) {
        if (chars != head) {
            return false;
        }
        if (runs != nullptr) {
            runs->clear();
        }
        return true;
    }
    const std::u32string& tail = literals.back();
    // The length test keeps head and tail from sharing characters: "ab..ba" must not match "aba".
    // It also keeps the subtraction below from wrapping.
    if (chars.size() < head.size() + tail.size() || chars.compare(0, head.size(), head) != 0 ||
        chars.compare(chars.size() - tail.size(), tail.size(), tail) != 0) {
        return false;
    }
    // Each middle literal at its first place after the one before, inside what head and tail
    // leave: any match there is as good as another, and the first is the one reported.
    const size_t end = chars.size() - tail.size();
    std::vector<std::string> found;
    size_t at = head.size();
    for (size_t i = 1; i + 1 < literals.size(); ++i) {
        const size_t place = chars.find(literals[i], at);
        // A literal may not reach into the tail: for "a..b..b" and the text "ab", the middle "b"
        // is found at 1 but would end at 2, past `end` at 1.
        if (place == std::u32string::npos || place + literals[i].size() > end) {
            return false;
        }
        found.push_back(utf8(chars.substr(at, place - at)));
        at = place + literals[i].size();
    }
    found.push_back(utf8(chars.substr(at, end - at)));
    if (runs != nullptr) {
        *runs = std::move(found);
    }
    return true;
}

std::string strval(double value) {
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "NaN" : (value > 0 ? "Inf" : "-Inf");
    }
    if (value == 0) {
        return "0"; // -0 too
    }
    // Without an exponent the tiniest doubles are the longest, at under 330 characters with the
    // sign. to_chars writes no closing NUL, so the length comes from result.ptr.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

std::string strval(int64_t value) {
    return std::to_string(value);
}

std::string strval(bool value) {
    return value ? "True" : "False";
}

int64_t length(const std::string& text) {
    return static_cast<int64_t>(characters(text).size());
}

// Takes one decoded character or one single byte at a time. Backslashes are doubled so that an
// escape made here can be told from the same characters in the input.
std::string visibleBytes(std::string_view bytes) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        std::uint32_t code = 0;
        if (c >= 0x80) {
            const std::size_t length = decodeUtf8(bytes, i, code);
            // The C1 controls (U+0080 to U+009F) start terminal sequences too.
            if (length > 0 && code >= 0xA0) {
                out.append(bytes.substr(i, length));
                i += length;
                continue;
            }
            if (length > 0) {
                out.append("\\u00");
                out.push_back(hex[code >> 4]);
                out.push_back(hex[code & 0xF]);
                i += length;
                continue;
            }
        }
        switch (c) {
        case '\\':
            out.append("\\\\");
            break;
        case '\t':
            out.append("\\t");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\n':
            out.append("\\n");
            break;
        default:
            // A byte from 0x80 up gets here only when decoding failed at it. It is shown alone, as
            // \xFF for instance, and decoding is tried again at the next byte.
            if (c < 0x20 || c == 0x7F || c >= 0x80) {
                out.append("\\x");
                out.push_back(hex[c >> 4]);
                out.push_back(hex[c & 0xF]);
            } else {
                out.push_back(static_cast<char>(c));
            }
        }
        ++i;
    }
    return out;
}

bool holdsAControlCharacter(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x20 || c == 0x7F) {
            return true;
        }
        // The C1 controls in UTF-8, as visibleBytes tells them; other bytes that are not UTF-8
        // are a file name's own.
        std::uint32_t code = 0;
        if (c >= 0x80 && decodeUtf8(bytes, i, code) > 0 && code < 0xA0) {
            return true;
        }
    }
    return false;
}

// `maxBytes` counts bytes of the input, before escaping, so the result can be longer: one control
// byte may become four characters.
std::string shownText(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return visibleBytes(text);
    }
    // `cut` is the first byte left out; if it continues a character, that character straddles the
    // cut. With a limit of 4, "abcé" (5 bytes) is cut back to 3 and shows as "abc... (2 more
    // bytes)".
    std::size_t cut = maxBytes;
    // Back to the start of a character, so that none is shown in part.
    while (cut > 0 && isUtf8Continuation(static_cast<unsigned char>(text[cut]))) {
        --cut;
    }
    return visibleBytes(text.substr(0, cut)) + "... (" + std::to_string(text.size() - cut) +
           " more bytes)";
}

std::string withoutItsMiddle(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return std::string(text);
    }
    const auto continues = [&](std::size_t at) {
        return isUtf8Continuation(static_cast<unsigned char>(text[at]));
    };
    // Half the limit is kept at each end: 20 bytes with a limit of 10 keep the first 5 and the
    // last 5. The 7 bytes of the mark come on top of the limit.
    std::size_t head = maxBytes / 2;
    std::size_t tail = text.size() - maxBytes / 2;
    // A character has at most three bytes after its first; bytes that are no UTF-8 are cut
    // anywhere.
    for (int i = 0; i < 3 && continues(head); ++i) {
        --head;
    }
    // The tail moves forward, as the head moved back, so a character split by either cut is
    // dropped whole and the kept parts only shrink.
    for (int i = 0; i < 3 && continues(tail); ++i) {
        ++tail;
    }
    std::string kept(text.substr(0, head));
    kept += " [...] ";
    kept += text.substr(tail);
    return kept;
}

} // namespace host::system
