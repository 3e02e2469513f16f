#include "platform/codepage/cp1250.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>

// Our Windows-1250 tables against the toolkit's general converter (ICU) as the reference: every
// byte decodes to the same character, and every character of Unicode encodes to the same bytes,
// '?' for those without one and nothing for the invisible formatting characters.

namespace {

std::string reference(const QString &text) {
    QStringEncoder encoder("windows-1250", QStringEncoder::Flag::Stateless);
    QByteArray out = encoder(text);
    out.replace('\x1a', '?');
    return std::string(out.constData(), std::size_t(out.size()));
}

} // namespace

TEST(codepage, everybytedecodesasthereferencedoesandcomesbackasitself) {
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, char(b));
        QStringDecoder decoder("windows-1250");
        const QString expected = decoder(QByteArrayView(byte.data(), 1));
        EXPECT_EQ(codepage::fromcp1250(byte), expected) << "byte " << b;
        if (b != 0x1A) {
            EXPECT_EQ(codepage::tocp1250(codepage::fromcp1250(byte)), byte) << "byte " << b;
        }
    }
}

TEST(codepage, everycharacterencodesasthereferencedoes) {
    // One character at a time through the basic plane (so a difference names its character),
    // the other planes in runs.
    for (char32_t c = 0; c < 0x10000; ++c) {
        const QString one = QChar::isSurrogate(c) ? QString(QChar(char16_t(c))) + QLatin1Char('x')
                                                  : QString(QChar(char16_t(c)));
        ASSERT_EQ(codepage::tocp1250(one), reference(one)) << "U+" << std::hex << unsigned(c);
    }
    for (char32_t start = 0x10000; start < 0x110000; start += 0x1000) {
        std::u32string run;
        for (char32_t c = start; c < start + 0x1000; ++c)
            run.push_back(c);
        const QString text = QString::fromUcs4(run.data(), qsizetype(run.size()));
        ASSERT_EQ(codepage::tocp1250(text), reference(text))
            << "from U+" << std::hex << unsigned(start);
    }
    const QString mixed = QStringLiteral("Dobrý deň, \u017Eltý k\u016F\u0148 \u20AC \u2603\u200B!");
    EXPECT_EQ(codepage::tocp1250(mixed), reference(mixed));
}
