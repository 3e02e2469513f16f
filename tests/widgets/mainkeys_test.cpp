/*
 * Sends real Qt key events to the main window's text area and checks what reaches the program: the
 * bytes left in the key buffer, a polled key taken only once, a key ending a tone wait, and Alt+F4
 * saving the memory image. keyevent describes a click, press or release, and send turns it into
 * QTest calls. Each case clears the key buffer and the held-key state first, so combinations built
 * from held keys cannot leak from one case into the next.
 */
#include "apptestbase.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

namespace {

// One real key event sent to the main window's text area, which has the focus while a program
// runs.
struct keyevent {
    // A press without its release leaves the key held; "a held" and "Left held" use this to show
    // that a held key alone differs from a click.
    enum { click, press, release } what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    // The text the platform reports; QTest would make Shift+A type "a".
    const char *text = nullptr;
};

// Only clicks carry explicit text. Presses and releases use QTest's default text, which is enough
// for the non-letter keys the cases hold.
void send(QWidget *w, const keyevent &k) {
    switch (k.what) {
    case keyevent::click:
        if (k.text)
            QTest::sendKeyEvent(QTest::Click, w, k.key, QString::fromUtf8(k.text), k.modifiers);
        else
            QTest::keyClick(w, k.key, k.modifiers);
        break;
    case keyevent::press:
        QTest::keyPress(w, k.key, k.modifiers);
        break;
    case keyevent::release:
        QTest::keyRelease(w, k.key, k.modifiers);
        break;
    }
}

// Builds a one-byte string from a key code. Codes above 127 become the byte with that value,
// because the key buffer holds raw bytes.
std::string code(int c) {
    return std::string(1, char(c));
}

} // namespace

using mainwindowkeys = apptest;

TEST_F(mainwindowkeys, realkeyeventsleavetheircodesinthekeybuffer) {
    const struct {
        const char *name;
        std::vector<keyevent> keys;
        std::string keybuffer;
    } cases[] = {
        {"a", {{keyevent::click, Qt::Key_A}}, "a"},
        {"Shift a", {{keyevent::click, Qt::Key_A, Qt::ShiftModifier, "A"}}, "A"},
        {"Shift a with a grave",
         {{keyevent::click, Qt::Key_Aacute, Qt::ShiftModifier, "Á"}},
         "\xc1"},
        {"a held", {{keyevent::press, Qt::Key_A}}, ""},
        {"5", {{keyevent::click, Qt::Key_5}}, "5"},
        {"space", {{keyevent::click, Qt::Key_Space}}, " "},
        {"Left held", {{keyevent::press, Qt::Key_Left}}, code(132)},
        {"Left let go", {{keyevent::click, Qt::Key_Left}}, ""},
        {"Right then Up",
         {{keyevent::press, Qt::Key_Right}, {keyevent::press, Qt::Key_Up}},
         code(137)},
        {"Right then Shift Up",
         {{keyevent::press, Qt::Key_Right}, {keyevent::press, Qt::Key_Up, Qt::ShiftModifier}},
         code(153)},
        {"space, Right, Shift Up",
         {{keyevent::press, Qt::Key_Space},
          {keyevent::press, Qt::Key_Right},
          {keyevent::press, Qt::Key_Up, Qt::ShiftModifier}},
         code(185)},
        {"Up before any run", {{keyevent::press, Qt::Key_Up}}, code(129)},
        {"Shift Backspace", {{keyevent::click, Qt::Key_Backspace, Qt::ShiftModifier}}, code(25)},
        {"Backspace", {{keyevent::click, Qt::Key_Backspace}}, code(8)},
        {"F6 held", {{keyevent::press, Qt::Key_F6}}, code(8)},
        {"Enter", {{keyevent::click, Qt::Key_Return}}, code(13)},
        {"F8 held", {{keyevent::press, Qt::Key_F8}}, code(13)},
        {"Escape", {{keyevent::click, Qt::Key_Escape}}, code(27)},
        {"F7 held", {{keyevent::press, Qt::Key_F7}}, code(7)},
        {"a, then Ctrl", {{keyevent::click, Qt::Key_A}, {keyevent::press, Qt::Key_Control}}, ""},
    };
    application &a = start();
    showwindow();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Without both clears, "Right then Up" would see keys still held from the case before it,
        // and the buffer would add to the previous case's bytes.
        a.library.keybuffer.clear();
        a.keyboard.held.clear();
        for (const keyevent &k : c.keys)
            send(a.form1->printmemo, k);
        EXPECT_EQ(a.library.keybuffer, c.keybuffer);
    }
}

// Nothing triggers the Start command here: Ctrl+S alone must start the run, which is how the test
// shows that the shortcut still works.
TEST_F(mainwindowkeys, apolledkeyistakenonceandshortcutsstillwork) {
    application &a = start();
    showwindow();
    std::vector<std::string> taken;
    a.programentry = [&](zumcommands &rt) {
        // The key is sent 30 ms into the run, while the program is polling.
        QTimer::singleShot(30, [&] { QTest::keyClick(a.form1->printmemo, Qt::Key_A); });
        QElapsedTimer clock;
        clock.start();
        std::string key;
        // The 5 s bound only stops a broken poll from hanging the test. Normally the loop ends
        // once the key is taken.
        while (key.empty() && clock.elapsed() < 5000)
            rt.takekeys(key);
        taken.push_back(key);
        // A second poll right after the first must find the buffer empty: one click is delivered
        // only once.
        rt.takekeys(key);
        taken.push_back(key);
    };
    QTest::keyClick(a.form1->printmemo, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(taken, (std::vector<std::string>{"a", ""}));
}

TEST_F(mainwindowkeys, akeyendsatonewait) {
    application &a = start();
    showwindow();
    qint64 waited = -1;
    a.programentry = [&](zumcommands &rt) {
        // Space arrives 50 ms into the tone wait.
        QTimer::singleShot(50, [&] { QTest::keyClick(a.form1->printmemo, Qt::Key_Space); });
        QElapsedTimer clock;
        clock.start();
        rt.playnotes({1}, 10000, 1);
        waited = clock.elapsed();
    };
    a.form1->Startsubmenu->trigger();
    // The lower bound of 40 ms allows for timer slack around the 50 ms key. The upper bound of
    // 2000 ms shows that the wait ended with the key. tonewait must be false once the wait is
    // over.
    EXPECT_GE(waited, 40);
    EXPECT_LT(waited, 2000);
    EXPECT_FALSE(a.sounds.tonewait);
}

TEST_F(mainwindowkeys, altf4savesthememoryimageandendstheprocess) {
    // A 10-byte image is shorter than a full one, which lets the check below tell the bytes that
    // were read from the bytes that were filled in.
    writefile("ram.dat", QByteArray(10, '\x07'));
    EXPECT_EXIT(
        {
            start();
            showwindow();
            QTest::keyClick(app->form1->printmemo, Qt::Key_F4, Qt::AltModifier);
        },
        ::testing::ExitedWithCode(0), "");
    const QByteArray saved = readfile("ram.dat");
    // The image is saved at full size. Its first 10 bytes are the ones read at start, and the byte
    // after them is zero.
    ASSERT_EQ(saved.size(), 65536);
    EXPECT_EQ(saved.left(11), QByteArray(10, '\x07') + '\0');
}
