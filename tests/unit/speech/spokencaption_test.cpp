/*
 * Checks spokencaption against a table of captions: a single ampersand before a letter is dropped,
 * a doubled one becomes one literal ampersand, and a trailing one vanishes.
 */
#include "speech/spokencaption.h"

#include <gtest/gtest.h>

TEST(spokencaption, theacceleratormarkisnotspoken) {
    const struct {
        const char *caption, *spoken;
    } cases[] = {
        {"&Hlasy", "Hlasy"},
        {"Vy&brat hlas", "Vybrat hlas"},
        {"Tom && Jerry", "Tom & Jerry"},
        {"&&&Ok", "&Ok"},
        {"Koniec&", "Koniec"},
        {"Zrušiť", "Zrušiť"},
        {"", ""},
    };
    // For "&&&Ok" the first pair yields one "&", then "&O" loses its mark, giving "&Ok".
    for (const auto &c : cases)
        EXPECT_EQ(spokencaption(QString::fromUtf8(c.caption)), QString::fromUtf8(c.spoken))
            << c.caption;
}
