#include "apptestbase.h"
#include "platform/codepage/cp1250.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QTest>
#include <QTextDocument>
#include <vector>

namespace {

QAccessibleTextInterface *textof(QWidget *w) {
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(w);
    return i ? i->textInterface() : nullptr;
}

} // namespace

using screenarea_ = apptest;

// The area is a terminal named "Screen" in the interface language.
TEST_F(screenarea_, isaterminalnamedintheinterfacelanguage) {
    const struct {
        const char *language;
        const char *name;
    } cases[] = {{"1000", "Obrazovka"}, {"2000", "Screen"}, {"3000", "Obrazovka"}};
    for (const auto &c : cases) {
        writefile("vlak.ini", QByteArray("[environment]\nlanguage=") + c.language + "\n");
        application &a = start();
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(a.form1->printmemo);
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->role(), QAccessible::Terminal) << c.language;
        EXPECT_EQ(i->text(QAccessible::Name), QString::fromUtf8(c.name)) << c.language;
        EXPECT_TRUE(i->state().readOnly && i->state().multiLine);
        app.reset();
    }
}

// Each row is a line of its own with its own offsets, position on screen and characters; the
// caret stands at the screen cursor.
TEST_F(screenarea_, rowsarelineswiththeirownoffsetsandplaces) {
    application &a = start();
    showwindow();
    a.scr.scrwrite("prvy"); // each followed by a new line
    a.scr.scrwrite("druhy");
    a.scr.printmode = 1; // the cursor stays after the text
    a.scr.scrwrite("treti riadok");
    a.scr.scrwrite("!");
    QAccessibleTextInterface *t = textof(a.form1->printmemo);
    ASSERT_NE(t, nullptr);
    a.form1->screentext();
    const int row2 = 2 * 81; // two written rows of 80 characters and their line ends
    int start = 0, end = 0;
    EXPECT_EQ(t->textAtOffset(row2 + 3, QAccessible::LineBoundary, &start, &end).trimmed(),
              QStringLiteral("treti riadok!"));
    EXPECT_EQ(start, row2);
    EXPECT_EQ(end, row2 + 81);
    EXPECT_EQ(t->textAtOffset(row2 + 3, QAccessible::WordBoundary, &start, &end),
              QStringLiteral("treti "));
    EXPECT_EQ(t->textBeforeOffset(row2, QAccessible::LineBoundary, &start, &end).trimmed(),
              QStringLiteral("druhy"));
    EXPECT_EQ(t->cursorPosition(), row2 + 13);
    const QRect r0 = t->characterRect(1), r1 = t->characterRect(81 + 1),
                r2 = t->characterRect(row2 + 1);
    EXPECT_LT(r0.top(), r1.top());
    EXPECT_LT(r1.top(), r2.top());
    EXPECT_EQ(r0.left(), r2.left());
    for (int offset : {0, 1, 81 + 4, row2 + 12})
        EXPECT_EQ(t->offsetAtPoint(t->characterRect(offset).center()), offset) << offset;
}

// What the area adds to its text is what a screen reader is told of. Printing adds only the new
// text, the pieces of one line together, and scrolling adds no row that stays, even when rows
// repeat and several scrolls come between two showings.
TEST_F(screenarea_, printingaddsonlythenewtext) {
    application &a = start();
    std::vector<QString> added;
    QTextDocument *doc = a.form1->printmemo->document();
    QObject::connect(doc, &QTextDocument::contentsChange, [&](int from, int, int count) {
        const QString piece = doc->toPlainText().mid(from, count).trimmed();
        if (!piece.isEmpty())
            added.push_back(piece);
    });
    a.scr.printmode = 1;
    a.scr.scrwrite("Je v nom ");
    a.scr.scrwrite("28");
    a.scr.scrwrite(" cestujucich.");
    QTest::qWait(0);
    a.scr.scrwrite(" Vlak ide.");
    a.scr.scrnewline();
    QTest::qWait(0);
    EXPECT_EQ(added, (std::vector<QString>{"Je v nom 28 cestujucich.", "Vlak ide."}));
    // The second insertion ends at the caret, at the start of the next row.
    EXPECT_EQ(a.form1->printmemo->textCursor().position(), 81);

    added.clear();
    QStringList printed;
    const char *words[] = {"semafor.", "most.", "semafor.", "tunel.", "most.", "semafor."};
    for (int i = 0; i < 90; ++i) {
        const std::string line = i % 7 == 6 ? "Stanica " + std::to_string(i) : words[i % 6];
        a.scr.scrwrite(line);
        a.scr.scrnewline();
        printed << QString::fromStdString(line);
        if (i % 4 == 0 || i % 9 == 0) // shown after one, two or more lines
            QTest::qWait(0);
    }
    QTest::qWait(0);
    const auto wordsof = [](const QStringList &pieces) {
        return pieces.join(QLatin1Char(' ')).simplified().split(QLatin1Char(' '));
    };
    EXPECT_EQ(wordsof(QStringList(added.begin(), added.end())), wordsof(printed));
    EXPECT_EQ(rows()[22].trimmed(), printed.back());
}
