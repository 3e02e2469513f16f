/*
 * Tests the braille keyboard mode through the whole application. Key events built here are sent to
 * the main window's text widget, or to the input dialog's line, and the test reads what the
 * application left in library.keybuffer. Letter keys held together form a chord whose translation
 * is in the buffer once a key is let go; other keys either keep their own code or empty the
 * buffer. The tests also cover the Ctrl+B switch (menu check mark, settings file, tones) before
 * and during a run, reading both tables at start, surviving faulty tables, and a long seeded storm
 * of random keys after which the keyboard must still work.
 */
#include "apptestbase.h"

#include "braille/inputdialog.h"
#include "platform/codepage/cp1250.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

// The braille keyboard in the main window, driven by real key events through the application,
// so the process-wide held-key set is fed exactly as in play.
namespace {

struct key {
    enum { press, release, repeat } what;
    int qtkey;
    const char *text = nullptr; // UTF-8; by default the key's lower-case letter
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

QString textof(const key &k) {
    if (k.text)
        return QString::fromUtf8(k.text);
    // Qt::Key_A to Qt::Key_Z are consecutive codes, so Key_F minus Key_A plus 'a' gives 'f'.
    if (k.qtkey >= Qt::Key_A && k.qtkey <= Qt::Key_Z)
        return QString(QChar(k.qtkey - Qt::Key_A + 'a'));
    if (k.qtkey == Qt::Key_Space)
        return QStringLiteral(" ");
    // Any other key gets empty text, like a key that types nothing.
    return {};
}

void send(QWidget *to, const key &k) {
    // A real event through the application's notify, filters included; auto-repeat as X11
    // delivers it: a release and a press, both marked.
    const auto deliver = [&](QEvent::Type type, bool autorepeat) {
        QKeyEvent event(type, k.qtkey, k.modifiers, textof(k), autorepeat);
        QApplication::sendEvent(to, &event);
    };
    // A repeat sends two events, while a press or a release sends one.
    switch (k.what) {
    case key::press:
        deliver(QEvent::KeyPress, false);
        break;
    case key::release:
        deliver(QEvent::KeyRelease, false);
        break;
    case key::repeat:
        deliver(QEvent::KeyRelease, true);
        deliver(QEvent::KeyPress, true);
        break;
    }
}

// A text is passed only for keys whose text textof cannot derive, such as digits, Return or a
// braille-block cell.
key down(int qtkey, const char *text = nullptr) {
    return {key::press, qtkey, text};
}
key up(int qtkey, const char *text = nullptr) {
    return {key::release, qtkey, text};
}
// A repeat carries the default text only.
key again(int qtkey) {
    return {key::repeat, qtkey};
}

// Each code becomes a one-byte string; a code above 127 keeps its byte value although char may be
// signed, so code(132) matches a byte of 132 in the buffer.
std::string code(int c) {
    return std::string(1, char(c));
}
// The buffer holds cp1250 bytes, so non-ASCII expectations are converted before they are compared.
std::string cp(const char *utf8) {
    return codepage::utf8tocp1250(utf8);
}

} // namespace

class braillekeys : public apptest {
  protected:
    application &startbraille() {
        // The mode is switched on in the settings file before start(), so it is on from the first
        // key.
        writefile("vlak.ini", "[keyboard]\nbraillekeys=1\n");
        application &a = start();
        showwindow();
        return a;
    }
};

TEST_F(braillekeys, chordsleavetheirtranslationinthekeybuffer) {
    const int F = Qt::Key_F, D = Qt::Key_D, S = Qt::Key_S, J = Qt::Key_J, K = Qt::Key_K,
              L = Qt::Key_L, space = Qt::Key_Space;
    const struct {
        const char *name;
        std::vector<key> keys;
        // keybuffer after each key-up, in order
        std::vector<std::string> afterkeyups;
    } cases[] = {
        {"F alone", {down(F), up(F)}, {"a"}},
        {"F D, F let go first", {down(F), down(D), up(F), up(D)}, {"b", "b"}},
        {"F D, D let go first", {down(F), down(D), up(D), up(F)}, {"b", "b"}},
        {"K F L", {down(K), down(F), down(L), up(K), up(F), up(L)}, {cp("š"), cp("š"), cp("š")}},
        {"held chord repeats, translated once",
         {down(F), down(D), again(D), again(D), up(D), up(F)},
         {"b", "b"}},
        {"space alone is a blank", {down(space), up(space)}, {" "}},
        {"F with the space bar held is dot 1",
         {down(space), down(F), up(F), up(space)},
         {"a", "a"}},
        {"capital sign then a letter", {down(L), up(L), down(F), up(F)}, {"", "A"}},
        {"number sign stays: a digit and the decimal comma",
         {down(J), down(S), down(K), down(L), up(J), up(S), up(K), up(L), down(F), up(F), down(D),
          up(D)},
         {"", "", "", "", "1", ","}},
        {"another character key empties", {down(Qt::Key_A), up(Qt::Key_A)}, {""}},
        {"a digit key empties", {down(Qt::Key_7, "7"), up(Qt::Key_7, "7")}, {""}},
        {"Shift with F and D",
         {down(Qt::Key_Shift), down(F, "F"), down(D, "D"), up(F, "F"), up(D, "D"),
          up(Qt::Key_Shift)},
         {"b", "b", "b"}},
        {"a cell of the braille block", {down(0x2803, "⠃"), up(0x2803, "⠃")}, {"b"}},
    };
    // One application serves every case, so the two resets below are needed to keep cases apart.
    application &a = startbraille();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The buffer is seeded with "x", so every recorded entry, even an empty one, shows that
        // the key-up wrote to it.
        a.library.keybuffer = "x";
        // The prefix is cleared so that a capital sign or a number sign from an earlier case does
        // not carry over; inside a case it does, as in L then F giving "" then "A".
        a.keyboard.table.currentprefix.clear();
        std::vector<std::string> afterkeyups;
        for (const key &k : c.keys) {
            send(a.form1->printmemo, k);
            // The buffer is recorded only after each release, where a chord's result shows.
            if (k.what == key::release)
                afterkeyups.push_back(a.library.keybuffer);
        }
        EXPECT_EQ(afterkeyups, c.afterkeyups);
    }
}

TEST_F(braillekeys, specialkeyskeeptheircodes) {
    application &a = startbraille();
    // Return's code 13 is there on the press and is still there after the release.
    send(a.form1->printmemo, down(Qt::Key_Return, "\r"));
    EXPECT_EQ(a.library.keybuffer, code(13));
    send(a.form1->printmemo, up(Qt::Key_Return, "\r"));
    EXPECT_EQ(a.library.keybuffer, code(13));
    send(a.form1->printmemo, down(Qt::Key_Left));
    EXPECT_EQ(a.library.keybuffer, code(132));
    send(a.form1->printmemo, up(Qt::Key_Left));
    // Left puts 132 in the buffer on the press, and the release empties it.
    EXPECT_EQ(a.library.keybuffer, "");
    // A key that types nothing, pressed during a chord, cancels it: no "a", F7's code while
    // it is held.
    send(a.form1->printmemo, down(Qt::Key_F));
    send(a.form1->printmemo, down(Qt::Key_F7));
    send(a.form1->printmemo, up(Qt::Key_F));
    EXPECT_EQ(a.library.keybuffer, code(7));
    send(a.form1->printmemo, up(Qt::Key_F7));
    EXPECT_EQ(a.library.keybuffer, "");
}

TEST_F(braillekeys, onekeysetforeverywindow) {
    // F goes down while the input dialog's line has the keys, D in the main window: the chord
    // holds both, whichever window saw which key.
    application &a = startbraille();
    // form2's line edit and the main window feed one held-key set, so F held in one and D in the
    // other make the chord for "b".
    send(a.form2->inputedit, down(Qt::Key_F));
    send(a.form1->printmemo, down(Qt::Key_D));
    send(a.form1->printmemo, up(Qt::Key_D));
    EXPECT_EQ(a.library.keybuffer, "b");
    send(a.form2->inputedit, up(Qt::Key_F));
    // A release in either window clears the key from the shared set.
    EXPECT_FALSE(a.keyboard.held.held('F'));
}

TEST_F(braillekeys, offthelettersareordinarykeys) {
    // start() without the setting leaves braille mode off.
    application &a = start();
    showwindow();
    EXPECT_FALSE(a.keyboard.braillemode);
    send(a.form1->printmemo, down(Qt::Key_F));
    send(a.form1->printmemo, down(Qt::Key_D));
    send(a.form1->printmemo, up(Qt::Key_F));
    // Each press puts its own letter in the buffer, so D replaces F, and F's release neither
    // restores it nor forms a chord.
    EXPECT_EQ(a.library.keybuffer, "d");
}

TEST_F(braillekeys, thecommandplaysitstonesandstorestheswitchatonce) {
    const struct {
        const char *name;
        bool sounds;
    } cases[] = {{"with sounds", true}, {"sounds off", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a settings file, so the mode starts off and the first Ctrl+B
        // turns it on.
        QFile::remove(path("vlak.ini"));
        application &a = start();
        showwindow();
        a.sounds.zumirasounds = c.sounds;
        for (bool on : {true, false}) {
            // These values are not the ones the command uses, so if they are still unchanged
            // afterwards, no tone was played.
            a.sounds.lastoctave = 7;
            a.sounds.lastduration = 1;
            QElapsedTimer clock;
            clock.start();
            // Ctrl+B toggles the mode: on in the first pass and off in the second.
            QTest::keyClick(a.form1->printmemo, Qt::Key_B, Qt::ControlModifier);
            const qint64 took = clock.elapsed();
            EXPECT_EQ(a.form1->braillekeyboarditem->isChecked(), on);
            EXPECT_EQ(a.keyboard.braillemode, on);
            EXPECT_TRUE(readfile("vlak.ini").contains(on ? "braillekeys=1" : "braillekeys=0"));
            // Two tones of 50 ms in octave 3, or none at all.
            EXPECT_EQ(a.sounds.lastoctave == 3 && a.sounds.lastduration == 50, c.sounds);
            if (c.sounds) {
                // Two 50 ms tones take about 100 ms; 95 leaves a margin for timer granularity.
                EXPECT_GE(took, 95);
            } else {
                EXPECT_LT(took, 95);
            }
        }
        // The application is dropped so that the next case starts a fresh one from an empty
        // settings file.
        app.reset();
    }
}

TEST_F(braillekeys, thecommandworksduringarun) {
    application &a = start();
    showwindow();
    bool braillemid = false;
    a.programentry = [&](zumcommands &rt) {
        // The click is queued rather than sent directly, so it is delivered while the program is
        // running, not before Start.
        QTimer::singleShot(
            0, [&] { QTest::keyClick(a.form1->printmemo, Qt::Key_B, Qt::ControlModifier); });
        std::string k;
        rt.takekeys(k);
        // qWait keeps processing events for 200 ms, so the switch has taken effect before it is
        // read.
        QTest::qWait(200);
        braillemid = a.keyboard.braillemode;
    };
    a.form1->Startsubmenu->trigger();
    EXPECT_TRUE(braillemid);
    // The switch is stored in the settings file during the run, without waiting for the run to
    // end.
    EXPECT_TRUE(readfile("vlak.ini").contains("braillekeys=1"));
}

TEST_F(braillekeys, startreadsbothtables) {
    application &a = start();
    // A clean start reports nothing.
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_GT(a.keyboard.table.brlcharcount, 100);
    EXPECT_EQ(a.keyboard.table.currentprefix, "");
    // The Czech interface reads the Czech key names.
    EXPECT_EQ(a.speech.echokeys[4].code, ' ');
    EXPECT_EQ(a.speech.echokeys[4].text, "mezera");
}

TEST_F(braillekeys, faultytablesaretoldandtheprogramstillplays) {
    QByteArray binary(4096, '\0');
    // Multiplying by 7919 and taking the result mod 256 fills the buffer with varied bytes that
    // include control characters.
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 7919) % 256);
    QByteArray longline = "[characters]\r\n" + QByteArray(100000, 'x') + "\r\n";
    QByteArray big;
    // Each repetition is 33 bytes, so 340000 of them make about 11 MB.
    for (int i = 0; i < 340000; ++i)
        big += "[s]\r\nremark line of some length\r\n";
    QByteArray toomany = "[characters]\r\n";
    for (int i = 0; i < 300; ++i)
        toomany += "c=1\r\n";
    const struct {
        const char *name;
        const char *file;
        QByteArray bytes; // empty with remove: the file is missing
        bool remove;
        const char *message; // part of the one message expected, or null for none
    } cases[] = {
        {"missing table", "czech.ebt", {}, true, "czech.ebt"},
        {"missing key names", "czech.eky", {}, true, "czech.eky"},
        {"empty table", "czech.ebt", "", false, nullptr},
        {"binary table", "czech.ebt", binary, false, nullptr},
        {"a 100,000-character line", "czech.ebt", longline, false, nullptr},
        {"10 MB of sections", "czech.ebt", big, false, nullptr},
        {"too many characters", "czech.ebt", toomany, false, "czech.ebt, řádek 256:"},
        {"table without =", "czech.ebt", "[characters]\r\nabc\r\n", false, nullptr},
        {"binary key names", "czech.eky", binary, false, "czech.eky, řádek 1:"},
        {"key names without =", "czech.eky", "32=mezera\r\nmezera\r\n", false,
         "czech.eky, řádek 2:"},
        {"a code without =", "czech.eky", "32=mezera\r\n65\r\n", false,
         "czech.eky, řádek 2: v „65“ chybí „=“"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh copies are made for each case, because the previous case removed both files.
        QFile::copy(QStringLiteral(VLAK_RUNDIR "/czech.ebt"), path("czech.ebt"));
        QFile::copy(QStringLiteral(VLAK_RUNDIR "/czech.eky"), path("czech.eky"));
        QFile::remove(path(c.file));
        if (!c.remove)
            writefile(c.file, c.bytes);
        messages.clear();
        application &a = start();
        if (c.message) {
            // Exactly one message is allowed. The rows without a message (empty, binary, long
            // line, large file, no '=') are read without a report.
            ASSERT_EQ(messages.size(), 1) << messages.join("|").toStdString();
            EXPECT_TRUE(messages[0].contains(QString::fromUtf8(c.message)))
                << messages[0].toStdString();
        } else {
            EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
        }
        // The other table is read all the same, and ordinary keys still reach the program.
        if (QLatin1String(c.file) == QLatin1String("czech.ebt")) {
            EXPECT_EQ(a.speech.echokeys[4].text, "mezera");
        } else {
            EXPECT_GT(a.keyboard.table.brlcharcount, 100);
        }
        showwindow();
        // The program still gets ordinary keys after a faulty table.
        QTest::keyClick(a.form1->printmemo, Qt::Key_A);
        EXPECT_EQ(a.library.keybuffer, "a");
        // The application is dropped before the files are removed, and the next case copies them
        // in afresh.
        app.reset();
        QFile::remove(path("czech.ebt"));
        QFile::remove(path("czech.eky"));
    }
}

TEST_F(braillekeys, astormofkeysandchordsduringarun) {
    application &a = startbraille();
    // With the sounds off, no tone slows the storm.
    a.sounds.zumirasounds = false;
    const int storm[] = {Qt::Key_F,      Qt::Key_D,         Qt::Key_S,     Qt::Key_J,
                         Qt::Key_K,      Qt::Key_L,         Qt::Key_Space, Qt::Key_A,
                         Qt::Key_7,      Qt::Key_Left,      Qt::Key_Right, Qt::Key_Return,
                         Qt::Key_Escape, Qt::Key_Backspace, Qt::Key_Shift, Qt::Key_F7};
    unsigned seed = 12345;
    // A linear congruential step with a fixed seed gives the same storm on every run; shifting
    // right by 16 uses the higher bits.
    const auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    long taken = 0;
    bool done = false;
    a.programentry = [&](zumcommands &rt) {
        QTimer::singleShot(0, [&] {
            for (int i = 0; i < 10000; ++i) {
                const int qtkey = storm[next(std::size(storm))];
                // About a third of the events are releases; of the rest, about a quarter are
                // repeats and the others presses. Each event takes two values from the sequence,
                // or one when it is a release.
                const key k{next(3) == 0   ? key::release
                            : next(4) == 0 ? key::repeat
                                           : key::press,
                            qtkey};
                send(a.form1->printmemo, k);
            }
            // Releasing every key at the end leaves none held.
            for (int qtkey : storm)
                send(a.form1->printmemo, up(qtkey));
            done = true;
        });
        std::string k;
        // The program takes keys until the storm is over, so key handling and the running program
        // interleave.
        while (!done) {
            rt.takekeys(k);
            taken += !k.empty();
        }
    };
    QElapsedTimer clock;
    clock.start();
    a.form1->Startsubmenu->trigger();
    EXPECT_TRUE(done);
    // 20 seconds bounds the whole storm, so a stall fails the test instead of hanging it.
    EXPECT_LT(clock.elapsed(), 20000);
    // Afterwards the keyboard is as good as new.
    a.library.keybuffer.clear();
    // The buffer and the prefix are cleared so that only the chord below is measured.
    a.keyboard.table.currentprefix.clear();
    for (const key &k : {down(Qt::Key_F), down(Qt::Key_D), up(Qt::Key_D), up(Qt::Key_F)})
        send(a.form1->printmemo, k);
    EXPECT_EQ(a.library.keybuffer, "b");
}
