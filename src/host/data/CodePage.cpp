// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/data/CodePage.h"

#include <cerrno>
#include <cstdint>
#include <iconv.h>

namespace host::data {

namespace {

constexpr int fallbackCodePage = 1252;
const auto noConverter = reinterpret_cast<void*>(static_cast<intptr_t>(-1));

std::unique_ptr<Recoding> fromCodePage(int codePage) {
    constexpr int utf8CodePage = 65001;
    const std::string name = codePage == utf8CodePage ? "UTF-8" : "CP" + std::to_string(codePage);
    auto recoding = std::make_unique<Recoding>("UTF-8", name);
    return recoding->isOpen() ? std::move(recoding) : nullptr;
}

void appendLatin1(std::string& out, unsigned char byte) {
    if (byte < 0x80) {
        out += static_cast<char>(byte);
    } else {
        out += static_cast<char>(0xC0 | (byte >> 6));
        out += static_cast<char>(0x80 | (byte & 0x3F));
    }
}

bool isPrintableAscii(std::string_view bytes) {
    for (const char c : bytes) {
        if (c < 0x20 || c > 0x7E) {
            return false;
        }
    }
    return true;
}

std::string printableAscii() {
    std::string text;
    for (char c = 0x20; c <= 0x7E; ++c) {
        text += c;
    }
    return text;
}

} // namespace

Recoding::Recoding(const std::string& to, const std::string& from)
    : iconv_(reinterpret_cast<void*>(iconv_open(to.c_str(), from.c_str()))) {}

Recoding::~Recoding() {
    if (isOpen()) {
        iconv_close(reinterpret_cast<iconv_t>(iconv_));
    }
}

bool Recoding::isOpen() const {
    return iconv_ != noConverter;
}

std::string Recoding::convert(std::string_view bytes, std::string_view replacement) const {
    std::string out;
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
            // A byte the character set leaves undefined (EILSEQ) or cut short (EINVAL).
            out += replacement;
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

CodePageDecoder::CodePageDecoder(int codePage) : codePage_(codePage) {
    recoding_ = codePage > 0 ? fromCodePage(codePage) : nullptr;
    if (!recoding_) {
        codePage_ = fallbackCodePage;
        recoding_ = fromCodePage(fallbackCodePage);
    }
    const std::string ascii = printableAscii();
    keepsPrintableAscii_ = toUtf8(ascii) == ascii;
}

CodePageDecoder::~CodePageDecoder() = default;

std::string CodePageDecoder::toUtf8(std::string_view bytes) const {
    if (keepsPrintableAscii_ && isPrintableAscii(bytes)) {
        return std::string(bytes);
    }
    if (!recoding_) {
        std::string out;
        for (char c : bytes) {
            appendLatin1(out, static_cast<unsigned char>(c));
        }
        return out;
    }
    return recoding_->convert(bytes, "\xEF\xBF\xBD");
}

} // namespace host::data
