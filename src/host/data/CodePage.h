#pragma once

#include <string>
#include <string_view>

namespace host::data {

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

private:
    int codePage_;
    void* iconv_; // iconv_t; void* keeps <iconv.h> out of the header
};

} // namespace host::data
