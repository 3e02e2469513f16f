/*
 * Splits a screen's text into the pieces a screen reader asks for. at finds the piece that
 * contains an offset. before and after call at again one character before the piece's start, or at
 * its end.
 */
#include "shell/textboundary.h"

namespace textboundary {

namespace {

bool blank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\n');
}

piece line(const QString &text, int offset) {
    // The search for the previous line end starts at offset - 1, so a '\n' at the offset belongs
    // to the current line. In "ab\ncd", offset 2 gives {0,3} and offset 3 gives {3,5}.
    const int previous = offset > 0 ? int(text.lastIndexOf(QLatin1Char('\n'), offset - 1)) : -1;
    const int next = int(text.indexOf(QLatin1Char('\n'), offset));
    return {previous + 1, next < 0 ? int(text.size()) : next + 1};
}

piece word(const QString &text, int offset) {
    const int size = int(text.size());
    // In "ab  cd" at offset 3, start backs over the blanks to 1 and then to 0. end runs past "ab"
    // to 2 and past the blanks to 4, which gives {0,4}.
    int start = offset;
    // Blanks belong to the word before them.
    while (start > 0 && blank(text[start]))
        --start;
    while (start > 0 && !blank(text[start - 1]))
        --start;
    int end = start;
    while (end < size && !blank(text[end]))
        ++end;
    while (end < size && blank(text[end]))
        ++end;
    return {start, end};
}

} // namespace

piece at(const QString &text, int offset, QAccessible::TextBoundaryType boundary) {
    const int size = int(text.size());
    // Only line-like boundaries accept offset == size, and only when the text is not empty.
    const bool lines = boundary == QAccessible::LineBoundary ||
                       boundary == QAccessible::ParagraphBoundary ||
                       boundary == QAccessible::SentenceBoundary;
    // The caret may stand after the last character: it is still on the last line.
    if (offset < 0 || offset > size || (offset == size && !(lines && size > 0)))
        return {};
    switch (boundary) {
    case QAccessible::CharBoundary:
        return {offset, offset + 1};
    case QAccessible::WordBoundary:
        return word(text, offset);
    case QAccessible::SentenceBoundary:
    case QAccessible::ParagraphBoundary:
    case QAccessible::LineBoundary:
        return line(text, offset);
    case QAccessible::NoBoundary:
        return {0, size};
    }
    // A boundary type not listed gives the empty piece.
    return {};
}

piece before(const QString &text, int offset, QAccessible::TextBoundaryType boundary) {
    const piece here = at(text, offset, boundary);
    // When the piece starts at 0, or is the empty piece, nothing lies before it.
    if (here.start <= 0 || boundary == QAccessible::NoBoundary)
        return {};
    return at(text, here.start - 1, boundary);
}

piece after(const QString &text, int offset, QAccessible::TextBoundaryType boundary) {
    const piece here = at(text, offset, boundary);
    // When the piece reaches the end of the text, nothing lies after it.
    if (here.end < 0 || here.end >= int(text.size()) || boundary == QAccessible::NoBoundary)
        return {};
    return at(text, here.end, boundary);
}

} // namespace textboundary
