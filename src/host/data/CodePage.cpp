// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/data/CodePage.h"

#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <vector>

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

struct SpareConverter {
    int requested;
    int codePage;
    std::unique_ptr<Recoding> recoding;
    bool keepsPrintableAscii;
};

// Opening a converter costs more than reading a small table (iconv looks the code page up and
// may load its module, and looks up one that the system does not know in vain): each thread
// keeps the last few converters that its decoders were done with, for the next decoder of the
// same code page. A converter is only ever used by the one decoder that holds it.
constexpr size_t maxSpareConverters = 8;
thread_local std::vector<SpareConverter> spareConverters;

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

CodePageDecoder::CodePageDecoder(int codePage) : requested_(codePage), codePage_(codePage) {
    auto& spares = spareConverters;
    // Reserved now, so that giving the converter back never allocates.
    spares.reserve(maxSpareConverters);
    for (auto spare = spares.begin(); spare != spares.end(); ++spare) {
        if (spare->requested == codePage) {
            codePage_ = spare->codePage;
            recoding_ = std::move(spare->recoding);
            keepsPrintableAscii_ = spare->keepsPrintableAscii;
            spares.erase(spare);
            return;
        }
    }
    recoding_ = codePage > 0 ? fromCodePage(codePage) : nullptr;
    if (!recoding_) {
        codePage_ = fallbackCodePage;
        recoding_ = fromCodePage(fallbackCodePage);
    }
    const std::string ascii = printableAscii();
    keepsPrintableAscii_ = toUtf8(ascii) == ascii;
}

CodePageDecoder::~CodePageDecoder() {
    auto& spares = spareConverters;
    if (spares.size() >= maxSpareConverters) {
        spares.erase(spares.begin());
    }
    spares.push_back({requested_, codePage_, std::move(recoding_), keepsPrintableAscii_});
}

std::string CodePageDecoder::toUtf8(std::string_view bytes) const {
    std::string out;
    appendUtf8(bytes, out);
    return out;
}

void CodePageDecoder::appendUtf8(std::string_view bytes, std::string& out) const {
    if (keepsPrintableAscii_ && isPrintableAscii(bytes)) {
        out.append(bytes);
        return;
    }
    if (!recoding_) {
        for (char c : bytes) {
            appendLatin1(out, static_cast<unsigned char>(c));
        }
        return;
    }
    out += recoding_->convert(bytes, "\xEF\xBF\xBD");
}

} // namespace host::data
