/*
 * Checks textboundary's at, before and after lookups on one sample text. Each case names the
 * function, offset, boundary type and expected start and end, with end exclusive.
 */
#include "shell/textboundary.h"

#include <gtest/gtest.h>

TEST(textboundary, piecesatbeforeandafteranoffset) {
    // "ab cd\n" spans 0..5, "ef  \n" spans 6..10, the empty line is offset 11 and "xy" spans
    // 12..13, for a length of 14.
    const QString text = QStringLiteral("ab cd\nef  \n\nxy");
    using B = QAccessible::TextBoundaryType;
    const struct {
        const char *name;
        textboundary::piece (*find)(const QString &, int, B);
        int offset;
        B boundary;
        int start, end;
    } cases[] = {
        {"char", textboundary::at, 1, QAccessible::CharBoundary, 1, 2},
        {"first line", textboundary::at, 4, QAccessible::LineBoundary, 0, 6},
        {"line end belongs to its line", textboundary::at, 5, QAccessible::LineBoundary, 0, 6},
        {"second line", textboundary::at, 6, QAccessible::LineBoundary, 6, 11},
        {"empty line", textboundary::at, 11, QAccessible::LineBoundary, 11, 12},
        {"last line, no line end", textboundary::at, 13, QAccessible::LineBoundary, 12, 14},
        {"caret after the end", textboundary::at, 14, QAccessible::LineBoundary, 12, 14},
        {"paragraph is a row", textboundary::at, 7, QAccessible::ParagraphBoundary, 6, 11},
        {"word with its blank", textboundary::at, 1, QAccessible::WordBoundary, 0, 3},
        {"blank belongs to the word before", textboundary::at, 2, QAccessible::WordBoundary, 0, 3},
        {"word across a line end", textboundary::at, 4, QAccessible::WordBoundary, 3, 6},
        {"whole text", textboundary::at, 3, QAccessible::NoBoundary, 0, 14},
        {"line before", textboundary::before, 7, QAccessible::LineBoundary, 0, 6},
        {"nothing before the first", textboundary::before, 2, QAccessible::LineBoundary, -1, -1},
        {"line after", textboundary::after, 2, QAccessible::LineBoundary, 6, 11},
        {"nothing after the last", textboundary::after, 13, QAccessible::LineBoundary, -1, -1},
        {"outside", textboundary::at, 15, QAccessible::LineBoundary, -1, -1},
        {"negative", textboundary::at, -1, QAccessible::CharBoundary, -1, -1},
        {"char at the end", textboundary::at, 14, QAccessible::CharBoundary, -1, -1},
    };
    // Start and end of -1 mean no piece: an offset outside 0..14, no row before the first or after
    // the last, or a character asked at offset 14. For LineBoundary, offset 14 still finds the
    // last row 12..14. Line pieces include their line end, paragraphs match rows, and a word piece
    // takes the blank after it.
    for (const auto &c : cases) {
        const textboundary::piece p = c.find(text, c.offset, c.boundary);
        EXPECT_EQ(p.start, c.start) << c.name;
        EXPECT_EQ(p.end, c.end) << c.name;
    }
}
