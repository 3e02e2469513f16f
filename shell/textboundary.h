#pragma once

#include <QAccessible>
#include <QString>

// The piece of a screen's text at, before or after an offset, by the boundaries a screen reader
// asks for. Rows are lines, paragraphs and sentences alike, each with its line end; words run to
// the start of the next word. Offsets outside the text give an empty piece at -1.
namespace textboundary {

struct piece {
    int start = -1, end = -1;
};

piece at(const QString &text, int offset, QAccessible::TextBoundaryType boundary);
piece before(const QString &text, int offset, QAccessible::TextBoundaryType boundary);
piece after(const QString &text, int offset, QAccessible::TextBoundaryType boundary);

} // namespace textboundary
