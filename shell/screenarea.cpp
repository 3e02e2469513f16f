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
        replacechanged();
    }
    const int at = caretposition();
    if (at != textCursor().position()) {
        QTextCursor caret(document());
        caret.setPosition(at);
        setTextCursor(caret);
    }
}

int screenarea::caretposition() const {
    const QTextBlock block = document()->findBlockByNumber(cursorrow);
    return block.position() + std::clamp(cursorcolumn, 0, block.length() - 1);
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

void screenarea::replacechanged() {
    // Everything printed since the last showing is one replacement, from the first character
    // that changed to the last: a screen reader says it as one message, and says nothing that
    // was there before.
    const QString old = shown.join(QLatin1Char('\n'));
    const QString now = pending.join(QLatin1Char('\n'));
    shown = pending;
    pending.clear();
    qsizetype same = 0;
    while (same < old.size() && same < now.size() && old[same] == now[same])
        ++same;
    if (same == old.size() && same == now.size())
        return;
    qsizetype tail = 0;
    while (tail < old.size() - same && tail < now.size() - same &&
           old[old.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;
    // When only blanks and line ends lie between the new text and the cursor, they go with it,
    // so the insertion ends at the caret: a screen reader takes that as output to speak even
    // when the last key was no typing (Ctrl+S).
    const qsizetype caret = [&] {
        qsizetype position = 0;
        for (int r = 0; r < cursorrow; ++r)
            position += shown[r].size() + 1;
        return position + std::clamp<qsizetype>(cursorcolumn, 0, shown[cursorrow].size());
    }();
    const qsizetype end = now.size() - tail;
    if (caret > end && caret <= now.size() && now.mid(end, caret - end).trimmed().isEmpty())
        tail = now.size() - caret;
    QTextCursor edit(document());
    edit.setPosition(int(same));
    edit.setPosition(int(old.size() - tail), QTextCursor::KeepAnchor);
    edit.insertText(now.mid(same, now.size() - tail - same));
}
