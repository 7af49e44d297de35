// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace host::data {

// A conversion between two character sets named as iconv names them ("UTF-8", "CP1252"). A
// byte that cannot be converted becomes `replacement`, and the conversion goes on after it.
class Recoding {
public:
    Recoding(const std::string& to, const std::string& from);
    ~Recoding();
    Recoding(const Recoding&) = delete;
    Recoding& operator=(const Recoding&) = delete;

    bool isOpen() const;
    std::string convert(std::string_view bytes, std::string_view replacement) const;

private:
    void* iconv_; // iconv_t; void* keeps <iconv.h> out of the header
};

// Recodes the text of a table, stored in a Windows or DOS code page, to UTF-8. Bytes that the
// code page does not define become U+FFFD; a code page that the system does not know is read
// as Windows-1252.
class CodePageDecoder {
public:
    explicit CodePageDecoder(int codePage);
    ~CodePageDecoder();
    CodePageDecoder(const CodePageDecoder&) = delete;
    CodePageDecoder& operator=(const CodePageDecoder&) = delete;

    int codePage() const { return codePage_; }
    std::string toUtf8(std::string_view bytes) const;
    // The same, appended to `out`: a table scan recodes every value into the line it makes.
    void appendUtf8(std::string_view bytes, std::string& out) const;

private:
    int requested_;
    int codePage_;
    std::unique_ptr<Recoding> recoding_; // none when not even the fallback is known
    // The code page gives printable ASCII as ASCII (nearly all do; the EBCDIC ones do not):
    // such text needs no conversion.
    bool keepsPrintableAscii_ = false;
};

} // namespace host::data
