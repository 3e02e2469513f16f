#include "platform/regional/decimalseparator.h"
#include "runtime/formatnum.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

TEST(regionalsettings, thedecimalseparatorisacommaonlywherethelocalewritesone) {
    const struct {
        const char *locale;
        char separator;
    } cases[] = {
        {"cs_CZ", ','},
        {"sk_SK", ','},
        {"de_DE", ','},
        {"en_US", '.'},
        {"en_GB", '.'},
        {"C", '.'},
        // Separators that are not one plain byte (U+066B) fall back to a full stop.
        {"ps_AF", '.'},
        {"ar_EG", '.'},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(regional::decimalseparator(QLocale(QString::fromLatin1(c.locale))), c.separator);
    }
}

// Run under the locales the test command compiles (VLAK_TEST_LOCALE names the one asked for):
// the locale must really be in force, or the number tests beside this one would prove nothing.
TEST(processlocale, thelocaleaskedforisinforce) {
    const char *wanted = std::getenv("VLAK_TEST_LOCALE");
    if (!wanted)
        GTEST_SKIP() << "not run under a chosen locale";
    const std::string name = wanted;
    const bool comma = name.rfind("cs_CZ", 0) == 0 || name.rfind("sk_SK", 0) == 0;
    // The application object has already taken the locale from the environment.
    EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), name);
    EXPECT_EQ(std::string(std::localeconv()->decimal_point), comma ? "," : ".");
    EXPECT_EQ(regional::decimalseparator(), comma ? ',' : '.');
    // Whole numbers never carry a separator, whichever the locale.
    EXPECT_EQ(formatnum(28, regional::decimalseparator()), "28");
    EXPECT_EQ(formatnum(2.5, regional::decimalseparator()), comma ? "2,5" : "2.5");
}
