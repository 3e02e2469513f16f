#include "platform/codepage/cp1250.h"

#include <algorithm>
#include <array>
#include <utility>

namespace codepage {

namespace {

// The upper half of Windows-1250, 0x80 to 0xFF. The five bytes the code page leaves undefined
// (0x81, 0x83, 0x88, 0x90, 0x98) stand for the C1 control of the same number, so every byte
// has a character and comes back as itself.
constexpr std::array<char16_t, 128> upperhalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, // 0x98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, // 0xA0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, // 0xA8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // 0xB0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, // 0xB8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // 0xC0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // 0xC8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // 0xD0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // 0xD8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // 0xE0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // 0xE8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // 0xF0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // 0xF8
};

// The upper half by character, for encoding.
constexpr std::array<std::pair<char16_t, unsigned char>, 128> bycharacter = [] {
    std::array<std::pair<char16_t, unsigned char>, 128> out{};
    for (std::size_t i = 0; i < upperhalf.size(); ++i)
        out[i] = {upperhalf[i], static_cast<unsigned char>(0x80 + i)};
    std::sort(out.begin(), out.end());
    return out;
}();

// Invisible formatting characters (joiners, direction marks, variation selectors, the byte
// order mark and the like) take no column: they are left out, not shown as '?'.
bool invisible(char32_t c) {
    return c == 0x034F || c == 0x061C || c == 0x115F || c == 0x1160 ||
           (c >= 0x17B4 && c <= 0x17B5) || (c >= 0x180B && c <= 0x180F) ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) ||
           c == 0xFEFF || c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFF8) ||
           (c >= 0x1BCA0 && c <= 0x1BCA3) || (c >= 0x1D173 && c <= 0x1D17A) ||
           (c >= 0xE0000 && c <= 0xE0FFF);
}

} // namespace

QString fromcp1250(const std::string &bytes) {
    QString out(qsizetype(bytes.size()), Qt::Uninitialized);
    QChar *to = out.data();
    for (const char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        *to++ = QChar(byte < 0x80 ? char16_t(byte) : upperhalf[byte - 0x80]);
    }
    return out;
}

std::string tocp1250(const QString &text) {
    std::string out;
    out.reserve(std::size_t(text.size()));
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        if (invisible(c))
            continue;
        // A character without a byte, a lone surrogate half and the control SUB itself all
        // read as a question mark, as a reader of the screen expects to see and hear.
        if (c < 0x80) {
            out.push_back(c == 0x1A ? '?' : char(c));
            continue;
        }
        const auto found = std::lower_bound(bycharacter.begin(), bycharacter.end(),
                                            std::pair<char16_t, unsigned char>{char16_t(c), 0});
        out.push_back(c <= 0xFFFF && found != bycharacter.end() && found->first == c
                          ? char(found->second)
                          : '?');
    }
    return out;
}

std::string utf8tocp1250(const char *utf8) {
    return tocp1250(QString::fromUtf8(utf8));
}

std::string cp1250toutf8(const std::string &bytes) {
    QByteArray out = fromcp1250(bytes).toUtf8();
    return std::string(out.constData(), size_t(out.size()));
}

} // namespace codepage
