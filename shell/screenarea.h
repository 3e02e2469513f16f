#pragma once

#include "runtime/screen.h"

#include <QPlainTextEdit>
#include <QStringList>

// The 80 x 24 text screen as a terminal that a screen reader follows: each row is one line,
// printing changes only the characters that changed, scrolling moves rows instead of rewriting
// them, and the caret stands at the screen cursor. Changes are shown at the next pass of the
// event loop, so that the pieces of one printed line reach the screen reader as one insertion.
class screenarea : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit screenarea(QWidget *parent = nullptr);

    // Takes the rows, the screen's count of rows scrolled away and the cursor to show; shown at
    // the next pass of the event loop.
    void showrows(const screen::rows &rows, std::uint64_t scrolled, int cursorrow,
                  int cursorcolumn);
    // The text as shown, with any pending change shown first.
    QString screentext();
    // Up to count written rows ending at the cursor's row, blanks trimmed, joined by spaces.
    static QString lastlines(const screen::rows &rows, int cursorrow, int count);

  private:
    void flush();
    void scroll(int rowsup);
    void replacechanged();
    int caretposition() const;

    QStringList shown, pending;
    std::uint64_t shownscrolled = 0, pendingscrolled = 0;
    int cursorrow = 0, cursorcolumn = 0;
    bool flushqueued = false;
};
