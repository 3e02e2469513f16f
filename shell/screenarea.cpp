#include "shell/screenarea.h"

#include "platform/codepage/cp1250.h"
#include "shell/screenaccessible.h"

#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

screenarea::screenarea(QWidget *parent) : QPlainTextEdit(parent) {
    installscreenaccessible();
    for (int i = 0; i < screen::rowcount; ++i)
        shown << QString();
    setPlainText(shown.join(QLatin1Char('\n')));
}

void screenarea::showrows(const screen::rows &rows, std::uint64_t scrolled, int row, int column) {
    pending.clear();
    pendingscrolled = scrolled;
    for (const std::string &r : rows)
        pending << codepage::fromcp1250(r);
    cursorrow = row;
    cursorcolumn = column;
    if (!flushqueued) {
        flushqueued = true;
        QMetaObject::invokeMethod(this, &screenarea::flush, Qt::QueuedConnection);
    }
}

QString screenarea::screentext() {
    flush();
    return toPlainText();
}

QString screenarea::lastlines(const screen::rows &rows, int cursorrow, int count) {
    QStringList lines;
    for (int r = std::min(cursorrow, screen::rowcount - 1); r >= 0 && lines.size() < count; --r) {
        const QString line = codepage::fromcp1250(rows[size_t(r)]).trimmed();
        if (!line.isEmpty())
            lines.prepend(line);
    }
    return lines.join(QLatin1Char(' '));
}

void screenarea::flush() {
    flushqueued = false;
    if (!pending.isEmpty()) {
        if (pendingscrolled > shownscrolled)
            scroll(int(std::min<std::uint64_t>(pendingscrolled - shownscrolled, screen::rowcount)));
        shownscrolled = pendingscrolled;
        for (int i = 0; i < screen::rowcount; ++i)
            if (shown[i] != pending[i])
                replacerow(i, pending[i]);
        pending.clear();
    }
    const QTextBlock block = document()->findBlockByNumber(cursorrow);
    QTextCursor caret(block);
    caret.setPosition(block.position() + std::clamp(cursorcolumn, 0, block.length() - 1));
    if (caret.position() != textCursor().position())
        setTextCursor(caret);
}

void screenarea::scroll(int up) {
    // The rows that scrolled away go from the top and blank rows come at the bottom, so the rows
    // that stay are not rewritten and a screen reader does not read them again.
    if (up >= screen::rowcount) {
        // Everything scrolled away: the rows are simply rewritten below.
        return;
    }
    QTextCursor top(document());
    top.setPosition(document()->findBlockByNumber(up).position(), QTextCursor::KeepAnchor);
    top.removeSelectedText();
    QTextCursor bottom(document());
    bottom.movePosition(QTextCursor::End);
    bottom.insertText(QString(up, QLatin1Char('\n')));
    shown = shown.mid(up);
    for (int i = 0; i < up; ++i)
        shown << QString();
}

void screenarea::replacerow(int row, const QString &text) {
    // Only the characters between the unchanged beginning and end are replaced: a screen
    // reader says what was printed, not the whole row again.
    const QString &old = shown[row];
    qsizetype same = 0;
    while (same < old.size() && same < text.size() && old[same] == text[same])
        ++same;
    qsizetype tail = 0;
    while (tail < old.size() - same && tail < text.size() - same &&
           old[old.size() - 1 - tail] == text[text.size() - 1 - tail])
        ++tail;
    const int start = document()->findBlockByNumber(row).position() + int(same);
    QTextCursor edit(document());
    edit.setPosition(start);
    edit.setPosition(start + int(old.size() - same - tail), QTextCursor::KeepAnchor);
    edit.insertText(text.mid(same, text.size() - same - tail));
    shown[row] = text;
}
