#include "braille/keyboardstate.h"
#include "talkingtestbase.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <random>

namespace {

const Qt::Key stormkeys[] = {
    Qt::Key_F,     Qt::Key_D,         Qt::Key_S,      Qt::Key_J,     Qt::Key_K,
    Qt::Key_L,     Qt::Key_G,         Qt::Key_A,      Qt::Key_1,     Qt::Key_5,
    Qt::Key_Space, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left,  Qt::Key_Right,
    Qt::Key_Home,  Qt::Key_End,       Qt::Key_Up,     Qt::Key_Down,  Qt::Key_F2,
    Qt::Key_Shift, Qt::Key_Control,   Qt::Key_Tab,    Qt::Key_Comma, Qt::Key_PageDown,
};

// Random presses, releases and auto-repeated presses, with random modifiers; nothing that
// confirms or ends (Enter, Escape, Alt+F4) so the storm runs to its end.
class storm {
  public:
    explicit storm(unsigned seed) : random(seed) {}
    // In the dialog Up and Down open a review: they come seldom there, or the storm would be
    // mostly the reviews' opening tones.
    void send(QWidget *to, bool dialog) {
        Qt::Key key = stormkeys[pick(std::size(stormkeys))];
        if (dialog && (key == Qt::Key_Up || key == Qt::Key_Down) && pick(10) != 0)
            key = Qt::Key_Left;
        Qt::KeyboardModifiers modifiers;
        if (pick(6) == 0)
            modifiers |= Qt::ControlModifier;
        if (pick(8) == 0)
            modifiers |= Qt::ShiftModifier;
        if (pick(12) == 0 && key != Qt::Key_F2)
            modifiers |= Qt::AltModifier;
        const QString text =
            key >= Qt::Key_Space && key <= Qt::Key_Z && !(modifiers & Qt::ControlModifier)
                ? QString(QChar(key)).toLower()
                : QString();
        switch (pick(4)) {
        case 0:
            QTest::keyPress(to, key, modifiers);
            break;
        case 1:
            QTest::keyRelease(to, key, modifiers);
            break;
        case 2: {
            QKeyEvent repeated(QEvent::KeyPress, key, modifiers, text, true);
            QApplication::sendEvent(to, &repeated);
            break;
        }
        default:
            QTest::keyClick(to, key, modifiers);
            break;
        }
    }
    std::size_t pick(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    }

  private:
    std::mt19937 random;
};

using keystorm = talkingtest;

} // namespace

// Ten thousand random keys in the input dialog, in both keyboard modes, and in the reviews
// that its arrows open: nothing is thrown or told, every review closes with Escape, the dialog
// closes, and the program's wait underneath resumes.
TEST_F(keystorm, randomkeysinthedialogandthereview) {
    writefile("czech.ebt", "[prefixes]\n#cap=6\n#num=3456\n[characters]\na=1\nb=12\nch=145\n"
                           "[#cap]\nA=1\n[#num]\n1=1\n");
    application &a = startrecording();
    showwindow();
    // Clicks and the beep play to their end without turning the event loop; hundreds of them
    // would make the storm long without testing anything more.
    a.form2->talk.beep = [this] { log.calls.push_back("beep"); };
    a.form2->talk.click = a.form6->w.click = [this](double) { log.calls.push_back("click"); };
    storm keys(11);
    int sent = 0, reviews = 0;
    bool inreview = false, resumed = false;
    QTimer watch;
    // A review that a storm key opens gets its own storm, then Escape.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (inreview || !a.form6->isVisible())
            return;
        inreview = true;
        ++reviews;
        for (int i = 0; i < 300 && sent < 10000; ++i, ++sent)
            keys.send(a.form6->virtualscrmemo, false);
        QTest::keyClick(a.form6->virtualscrmemo, Qt::Key_Escape);
        inreview = false;
    });
    watch.start(5);
    a.programentry = [&](zumcommands &rt) {
        double value = 0;
        rt.inputnum(value, 0);
        resumed = true;
    };
    whenmodal<TForm2>([&](TForm2 &d) {
        while (sent < 10000) {
            a.keyboard.braillemode = keys.pick(2) == 0;
            for (int i = 0; i < 500 && sent < 10000; ++i, ++sent)
                keys.send(d.inputedit, true);
        }
        a.keyboard.held.clear();
        d.close();
    });
    a.form1->Startsubmenu->trigger();
    watch.stop();
    EXPECT_TRUE(resumed);
    EXPECT_GT(reviews, 0);
    EXPECT_FALSE(a.form2->isVisible());
    EXPECT_FALSE(a.form6->isVisible());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}
