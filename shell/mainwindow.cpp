/*
 * Builds the main window's menus and its fixed-size text screen from catalog captions, and passes
 * screen updates and close requests on to whoever supplies them. Captions are looked up only in
 * the constructor, so a later language change shows in them only at the next start. The window
 * decides nothing itself: closeEvent asks onclose, and showscreen hands the rows to the
 * screenarea.
 */
#include "shell/mainwindow.h"

#include "platform/codepage/cp1250.h"
#include "shell/language.h"
#include "shell/screenarea.h"
#include "speech/spokencaption.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace {

// Converts the Windows-1250 catalog text to a QString and appends an ASCII suffix, such as "..."
// for items that open a dialog.
QString caption(const language &lang, int offset, const char *suffix = "") {
    return codepage::fromcp1250(lang.text(offset)) + QString::fromLatin1(suffix);
}

} // namespace

TForm1::TForm1(const language &lang, const QString &title) {
    setWindowTitle(title);

    // Menu captions in the order the window has always set them.
    Programmenu = menuBar()->addMenu(caption(lang, 2));
    Startsubmenu = Programmenu->addAction(caption(lang, 3));
    Startsubmenu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    exitsubmenu = Programmenu->addAction(caption(lang, 33));

    settingsmenu = menuBar()->addMenu(caption(lang, 4));
    // Parented to the window, which owns and deletes these actions; addActions below puts them
    // into the settings menu in this order.
    braillekeyboarditem = new QAction(caption(lang, 46), this);
    soundssubmenu = new QAction(caption(lang, 20, "..."), this);
    Voicesubmenu = new QAction(caption(lang, 38, "..."), this);
    usesapi5submenu = new QAction(caption(lang, 27), this);
    environmentsubmenu = new QAction(caption(lang, 5, "..."), this);
    braillekeyboarditem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    soundssubmenu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    Voicesubmenu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    usesapi5submenu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    environmentsubmenu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    for (QAction *a : {braillekeyboarditem, usesapi5submenu})
        a->setCheckable(true);
    Voicesubmenu->setEnabled(false); // start-up enables it when the voice is allowed
    usesapi5submenu->setVisible(false);
    settingsmenu->addActions(
        {braillekeyboarditem, soundssubmenu, Voicesubmenu, usesapi5submenu, environmentsubmenu});

    helpmenu = menuBar()->addMenu(caption(lang, 34));
    aboutsubmenu = helpmenu->addAction(caption(lang, 35));
    // A screen reader names an opened menu by its own name, not by the item that opened it.
    for (QMenu *menu : {Programmenu, settingsmenu, helpmenu})
        menu->setAccessibleName(spokencaption(menu->title()));

    printmemo = new screenarea(this);
    printmemo->setObjectName("printmemo");
    printmemo->setAccessibleName(caption(lang, 26));
    printmemo->setReadOnly(true);
    printmemo->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    printmemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    printmemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    printmemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(11);
    printmemo->setFont(font);
    // Exactly 80 columns by 24 rows, with the frame and the document margin around them.
    const QFontMetrics metrics(font);
    // Each side counts both the frame and the margin, so a frame width of 1 and a document margin
    // of 4 give 10 pixels.
    const int margin = 2 * (printmemo->frameWidth() + int(printmemo->document()->documentMargin()));
    // The width uses the advance of 'M', which in a fixed-pitch font is every character's advance.
    // For example, an advance of 9 and a margin of 10 give 80*9+10+2 = 732 pixels, and
    // setFixedSize keeps the screen at that size.
    printmemo->setFixedSize(80 * metrics.horizontalAdvance(QLatin1Char('M')) + margin + 2,
                            24 * metrics.lineSpacing() + margin + 2);
    setCentralWidget(printmemo);
    // The screen, not the menu bar, holds the keyboard focus when the window first shows.
    printmemo->setFocus();
}

void TForm1::showscreen(const screen::rows &rows, std::uint64_t scrolled, int cursorrow,
                        int cursorcolumn) {
    printmemo->showrows(rows, scrolled, cursorrow, cursorcolumn);
}

QString TForm1::screentext() {
    return printmemo->screentext();
}

void TForm1::closeEvent(QCloseEvent *event) {
    // Without onclose every close is accepted; with one, a false return ignores the event and
    // keeps the window open.
    if (!onclose || onclose())
        event->accept();
    else
        event->ignore();
}
