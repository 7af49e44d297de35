#include "host/data/CodePage.h"

#include <cerrno>
#include <cstdint>
#include <iconv.h>

namespace host::data {

namespace {

constexpr int fallbackCodePage = 1252;
const auto noConverter = reinterpret_cast<void*>(static_cast<intptr_t>(-1));

void* openConverter(int codePage) {
    constexpr int utf8CodePage = 65001;
    const std::string name = codePage == utf8CodePage ? "UTF-8" : "CP" + std::to_string(codePage);
    return reinterpret_cast<void*>(iconv_open("UTF-8", name.c_str()));
}

void appendLatin1(std::string& out, unsigned char byte) {
    if (byte < 0x80) {
        out += static_cast<char>(byte);
    } else {
        out += static_cast<char>(0xC0 | (byte >> 6));
        out += static_cast<char>(0x80 | (byte & 0x3F));
    }
}

} // namespace

CodePageDecoder::CodePageDecoder(int codePage) : codePage_(codePage) {
    iconv_ = codePage > 0 ? openConverter(codePage) : noConverter;
    if (iconv_ == noConverter) {
        codePage_ = fallbackCodePage;
        iconv_ = openConverter(fallbackCodePage);
    }
}

CodePageDecoder::~CodePageDecoder() {
    if (iconv_ != noConverter) {
        iconv_close(reinterpret_cast<iconv_t>(iconv_));
    }
}

std::string CodePageDecoder::toUtf8(std::string_view bytes) const {
    std::string out;
    if (iconv_ == noConverter) {
        for (char c : bytes) {
            appendLatin1(out, static_cast<unsigned char>(c));
        }
        return out;
    }
    auto cd = reinterpret_cast<iconv_t>(iconv_);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    out.reserve(bytes.size() + bytes.size() / 2);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char buffer[1024];
    while (inLeft > 0) {
        char* dest = buffer;
        size_t destLeft = sizeof buffer;
        const size_t rc = iconv(cd, &in, &inLeft, &dest, &destLeft);
        out.append(buffer, static_cast<size_t>(dest - buffer));
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
            // A byte the code page leaves undefined (EILSEQ) or cut short (EINVAL).
            out += "\xEF\xBF\xBD";
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

} // namespace host::data
