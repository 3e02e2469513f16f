#include "platform/codepage/cp1250.h"
#include "talkingtestbase.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

namespace {

using K = talkkey;
constexpr auto click = talkkey::click;
constexpr auto release = talkkey::release;

const char *const opening = "notes 300 450 octave 5 100 ms";

class screenreview : public talkingtest {
  protected:
    // A run that prints the screen and asks for input; in the dialog, Up opens the review and
    // steps run in it, the journal cleared first. The review is left open for the caller's
    // steps to close; what was heard from Up on is kept in said.
    void inreview(const std::function<void(TForm6 &)> &steps) {
        application &a = *app;
        a.programentry = [&a](zumcommands &rt) {
            // Every opening reads the same screen, not one scrolled by the runs before.
            auto change = std::move(a.scr.onchange);
            a.scr = screen{};
            a.scr.onchange = std::move(change);
            for (const char *line :
                 {"Vlak odchadza z Bratislavy.", "", "Kolko ludi vystupilo", "v Kosiciach?"})
                a.scr.scrwrite(line);
            double value = 0;
            rt.inputnum(value, 0);
        };
        whenmodal<TForm2>([&](TForm2 &d) {
            log.calls.clear();
            whenshown<TForm6>(steps);
            QTest::keyPress(d.inputedit, Qt::Key_Up);
            said = heard();
            QTest::keyRelease(d.inputedit, Qt::Key_Up);
            d.close();
        });
        a.form1->Startsubmenu->trigger();
    }
    // Puts the caret at a line and a column, as the arrows would.
    static void caretat(TForm6 &r, int line, int column) {
        QTextCursor c(r.virtualscrmemo->document()->findBlockByNumber(line));
        c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
        r.virtualscrmemo->setTextCursor(c);
    }

  public:
    std::string row(int n) const { return app->scr.lines()[size_t(n)]; }

  protected:
    std::vector<std::string> said;
};

} // namespace

// Each case starts in a fresh opening with the caret at a line and column, after the key-up of
// the Up that opened it; the edge is as the previous opening left it unless the case says.
TEST_F(screenreview, keysinthereview) {
    const struct {
        const char *name;
        int line, column;
        std::vector<K> keys;
        std::function<std::vector<std::string>(screenreview &)> expected;
    } cases[] = {
        {"Down past line 23, twice",
         23,
         0,
         {{click, Qt::Key_Down}, {click, Qt::Key_Down}},
         [](screenreview &t) {
             return std::vector<std::string>{t.text(29), "click 16", t.text(29)};
         }},
        {"Down to a row of blanks, said as it is",
         0,
         0,
         {{click, Qt::Key_Down}},
         [](screenreview &t) { return std::vector{t.row(1)}; }},
        {"Down to a row never written",
         3,
         0,
         {{click, Qt::Key_Down}},
         [](screenreview &t) { return std::vector{t.text(29)}; }},
        {"Right to the end of a row",
         0,
         79,
         {{click, Qt::Key_Right}},
         [](screenreview &t) { return std::vector{t.name('\r')}; }},
        {"Right across a character",
         0,
         0,
         {{click, Qt::Key_Right}},
         [](screenreview &t) { return std::vector{t.name('l')}; }},
        {"Left to the start, then against it",
         0,
         1,
         {{click, Qt::Key_Left}, {click, Qt::Key_Left}},
         [](screenreview &t) {
             return std::vector<std::string>{"tone", t.name('V'), "click 16", "tone", t.name('V')};
         }},
        {"Ctrl Right to the second word",
         2,
         0,
         {{click, Qt::Key_Right, Qt::ControlModifier}},
         [](screenreview &) { return std::vector<std::string>{"ludi"}; }},
        {"Ctrl End says nothing",
         2,
         0,
         {{click, Qt::Key_End, Qt::ControlModifier}},
         [](screenreview &) { return std::vector<std::string>{}; }},
        {"F2 on line 3 at the fifth character",
         2,
         4,
         {{click, Qt::Key_F2}},
         [](screenreview &t) {
             return std::vector<std::string>{t.text(31) + " 3, " + t.text(32) + " 5"};
         }},
    };
    startrecording();
    showwindow();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> inside;
        inreview([&](TForm6 &r) {
            sendkey(r.virtualscrmemo, {release, Qt::Key_Up});
            caretat(r, c.line, c.column);
            r.reviewedge = false;
            log.calls.clear();
            for (const K &k : c.keys)
                sendkey(r.virtualscrmemo, k);
            inside = heard();
            QTest::keyClick(r.virtualscrmemo, Qt::Key_Escape);
        });
        EXPECT_EQ(inside, c.expected(*this));
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// The key-up of the Up that opened the review reads line 0 as the first arrival at the top;
// the next Up clicks. Opening and each way of closing sound the tones and name the screen.
TEST_F(screenreview, openingthefirstarrowandthethreewaysofclosing) {
    const std::function<void(TForm6 &)> closings[] = {
        [](TForm6 &r) { QTest::keyClick(r.virtualscrmemo, Qt::Key_Escape); },
        [](TForm6 &r) { QTest::mouseClick(r.closebitbtn, Qt::LeftButton); },
        [](TForm6 &r) { r.close(); },
    };
    application &a = startrecording();
    showwindow();
    a.form6->reviewedge = false;
    bool first = true;
    for (const auto &close : closings) {
        std::vector<std::string> opened, arrows;
        QString shown;
        inreview([&](TForm6 &r) {
            opened = heard();
            shown = r.virtualscrmemo->toPlainText();
            log.calls.clear();
            sendkey(r.virtualscrmemo, {release, Qt::Key_Up});
            sendkey(r.virtualscrmemo, {click, Qt::Key_Up});
            arrows = heard();
            log.calls.clear();
            close(r);
        });
        EXPECT_EQ(opened, (std::vector<std::string>{opening, text(26)}));
        EXPECT_EQ(said, (std::vector<std::string>{opening, text(30)}));
        if (first)
            EXPECT_EQ(arrows, (std::vector<std::string>{row(0), "click 16", row(0)}));
        else // the edge stays from the previous opening
            EXPECT_EQ(arrows, (std::vector<std::string>{"click 16", row(0), "click 16", row(0)}));
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Vlak odchadza z Bratislavy.")));
        EXPECT_EQ(shown.count(QLatin1Char('\n')), 24);
        first = false;
    }
    EXPECT_FALSE(a.form6->isVisible());
    // A screen reader names the text and the button with the words the review says.
    EXPECT_EQ(a.form6->virtualscrmemo->accessibleName(), codepage::fromcp1250(text(26)));
    EXPECT_FALSE(a.form6->closebitbtn->accessibleName().isEmpty());
    EXPECT_FALSE(a.form6->closebitbtn->accessibleName().contains(QLatin1Char('&')));
}

// An arrow that asks for the review while its opening tones play (their wait turns the message
// loop) changes nothing: the review opens once and, once closed, stays closed.
TEST_F(screenreview, askedagainwhileitopensitopensonce) {
    struct showcounter : QObject {
        int count = 0;
        bool eventFilter(QObject *, QEvent *e) override {
            count += e->type() == QEvent::Show;
            return false;
        }
    } opened;
    application &a = startrecording();
    showwindow();
    a.form6->installEventFilter(&opened);
    int tones = 0;
    a.form6->w.playnotes = [&, play = a.form6->w.playnotes](const std::vector<double> &notes,
                                                            double ms, double octave) {
        if (++tones == 1)
            a.form6->showreview();
        play(notes, ms, octave);
    };
    // A review shown a second time is closed, so that the fault fails the test, not hangs it.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (opened.count > 1 && a.form6->isVisible())
            a.form6->reject();
    });
    closer.start(100);
    inreview([](TForm6 &r) { QTest::keyClick(r.virtualscrmemo, Qt::Key_Escape); });
    EXPECT_EQ(opened.count, 1);
    EXPECT_EQ(tones, 2); // opening and closing
    EXPECT_FALSE(a.form6->isVisible());
}

// Down asks for the review, which the memory byte forbids; Alt+Up reads the line instead.
TEST_F(screenreview, thememorybyteforbidsitandaltupreadstheline) {
    application &a = startrecording();
    showwindow();
    a.memory.bytes[50730] = 1;
    int asked = 0;
    bool opened = false;
    a.form2->talk.showreview = [&, show = a.form2->talk.showreview] {
        ++asked;
        // A review that opens is closed again, so a failing test does not hang.
        QTimer::singleShot(500, a.form6.get(), [&] {
            if (a.form6->isVisible()) {
                opened = true;
                a.form6->close();
            }
        });
        show();
    };
    std::vector<std::string> heardhere;
    a.programentry = [](zumcommands &rt) {
        double value = 0;
        rt.inputnum(value, 0);
    };
    whenmodal<TForm2>([&](TForm2 &d) {
        d.inputedit->setText("5");
        log.calls.clear();
        QTest::keyClick(d.inputedit, Qt::Key_Down);
        a.memory.bytes[50730] = 0;
        QTest::keyClick(d.inputedit, Qt::Key_Up, Qt::AltModifier);
        heardhere = heard();
        d.close();
    });
    a.form1->Startsubmenu->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(opened);
    EXPECT_EQ(heardhere, std::vector<std::string>{"5"});
}

// From the main window, once a run has started; the arrow's code never reaches the program.
TEST_F(screenreview, upinthemainwindowopensitandleavesnokey) {
    application &a = startrecording();
    showwindow();
    bool opened = false;
    std::string taken;
    a.programentry = [&](zumcommands &rt) {
        QTimer::singleShot(30, [&] {
            whenshown<TForm6>([&](TForm6 &r) {
                opened = true;
                QTest::keyClick(r.virtualscrmemo, Qt::Key_Escape);
            });
            QTest::keyPress(a.form1->printmemo, Qt::Key_Up);
            QTest::keyRelease(a.form1->printmemo, Qt::Key_Up);
        });
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 1500) {
            std::string key;
            rt.takekeys(key);
            taken += key;
        }
    };
    a.form1->Startsubmenu->trigger();
    EXPECT_TRUE(opened);
    EXPECT_EQ(taken, "");
}

// Without a ready engine the review still opens and closes with its tones and words, but its
// keys say nothing; Escape still closes it.
TEST_F(screenreview, withouttheenginethekeyssaynothing) {
    application &a = startrecording();
    showwindow();
    std::vector<std::string> inside;
    inreview([&](TForm6 &r) {
        a.speech.flags.engineready = false;
        log.calls.clear();
        for (Qt::Key k : {Qt::Key_Down, Qt::Key_Right, Qt::Key_F2, Qt::Key_Left})
            QTest::keyClick(r.virtualscrmemo, k);
        inside = heard();
        QTest::keyClick(r.virtualscrmemo, Qt::Key_Escape);
    });
    EXPECT_EQ(inside, std::vector<std::string>{});
    EXPECT_EQ(said, (std::vector<std::string>{opening, text(30)}));
    EXPECT_FALSE(a.form6->isVisible());
}

// A speech engine that fails at every key is told, and Down still opens the review.
TEST_F(screenreview, abrokenenginedoesnotkeepthereviewshut) {
    application &a = startrecording();
    showwindow();
    a.form2->talk.stopspeech = [] { throw speecherror("the engine is broken"); };
    bool opened = false;
    a.programentry = [](zumcommands &rt) {
        double value = 0;
        rt.inputnum(value, 0);
    };
    whenmodal<TForm2>([&](TForm2 &d) {
        whenshown<TForm6>([&](TForm6 &r) {
            opened = true;
            QTest::keyClick(r.virtualscrmemo, Qt::Key_Escape);
        });
        QTest::keyClick(d.inputedit, Qt::Key_Down);
        d.close();
    });
    a.form1->Startsubmenu->trigger();
    EXPECT_TRUE(opened);
    EXPECT_EQ(messages, QStringList{QStringLiteral("the engine is broken")});
}
