/*
 * Tests the number-input dialog as a user hears it, driving its text box with real key events and
 * comparing one ordered list of speech and sounds, plus the text left in the box. The fixture
 * writes a small braille table and starts the application recording. For each case, beforecase
 * resets the braille state; indialog then starts a run that asks for a number and runs the case's
 * steps once the dialog is modal. Braille input is built from chords, joined with operator+ into
 * one key sequence.
 */
#include "braille/keyboardstate.h"
#include "talkingtestbase.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

using K = talkkey;
// Short names for the three kinds of key event, so the case tables read as {click, key}.
constexpr auto click = talkkey::click;
constexpr auto press = talkkey::press;
constexpr auto release = talkkey::release;

// A chord: the keys pressed in order, then let go in the same order.
std::vector<K> chord(std::initializer_list<Qt::Key> keys) {
    // All presses come first, then all releases in the same order; chord({F, D}) gives press F,
    // press D, release F, release D.
    std::vector<K> out;
    for (Qt::Key k : keys)
        out.push_back({press, k});
    for (Qt::Key k : keys)
        out.push_back({release, k});
    return out;
}

// The left operand is taken by value, so appending to it leaves the caller's vectors unchanged;
// this lets cases chain chords with +.
std::vector<K> operator+(std::vector<K> a, const std::vector<K> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A braille table small enough to read in the test: a capital and a number prefix, and a
// chord that gives two characters.
constexpr char table[] = "[prefixes]\n#cap=6\n#num=3456\n"
                         "[characters]\na=1\nb=12\nch=145\n"
                         "[#cap]\nA=1\n"
                         "[#num]\n1=1\n2=12\n";

// Fixture adding the small table and the dialog run to the recording application of talkingtest.
class talkinginput : public talkingtest {
  protected:
    // The application with the small braille table, its window shown, recording what is heard.
    application &startwithtable() {
        // The table file is written before the application starts, so it is already there at
        // start.
        writefile("czech.ebt", table);
        // startrecording wraps the click, beep and tone hooks so that each also lands in the
        // journal read by heard().
        application &a = startrecording();
        showwindow();
        return a;
    }
    // Each case of a table starts with the braille keyboard as it asks and no prefix in force.
    void beforecase(bool braille) {
        // The keyboard and the dialog are shared by every case of one application, so each case
        // sets the mode it needs.
        app->keyboard.braillemode = braille;
        // Without this, a number sign chorded in one case would still be in force in the next, as
        // the last test shows it is across answers.
        app->form2->savedprefix.clear();
    }
    // Starts a run that asks for input and runs steps in the dialog, the journal cleared first;
    // the dialog is closed afterwards when the steps left it open.
    void indialog(const std::function<void(TForm2 &)> &steps) {
        application &a = *app;
        // The run asks for one number; the answer itself is not checked here.
        a.programentry = [](zumcommands &rt) {
            double value = 0;
            rt.inputnum(value, 0);
        };
        // The journal is cleared on entry so speech from opening the dialog is not mixed into what
        // a case hears.
        whenmodal<TForm2>([&](TForm2 &d) {
            log.calls.clear();
            steps(d);
            if (d.isVisible())
                d.close();
        });
        // The tests read what their steps captured only after this call returns.
        a.form1->Startsubmenu->trigger();
    }
};

} // namespace

// One application serves every case; each case sets the text and caret, sends its keys, and
// compares what was heard with the text left in the box.
TEST_F(talkinginput, keysinthebox) {
    const struct {
        const char *name;
        bool braille;
        QString text;
        int caret;
        std::vector<K> keys;
        // A function rather than a list, because echo names come from the application's echokeys
        // table, which exists only after start.
        std::function<std::vector<std::string>(talkinginput &)> expected;
        QString after;
    } cases[] = {
        {"typing 12",
         false,
         "",
         0,
         {{click, Qt::Key_1}, {click, Qt::Key_2}},
         [](talkinginput &t) {
             return std::vector{t.name('1'), t.name('2')};
         },
         "12"},
        {"Backspace at the start",
         false,
         "5",
         0,
         {{click, Qt::Key_Backspace}},
         [](talkinginput &) {
             // Backspace with the caret at 0 has nothing to delete: the click is heard, then a
             // beep, and "5" stays.
             return std::vector<std::string>{"click 2", "beep"};
         },
         "5"},
        {"Backspace after 5",
         false,
         "5",
         1,
         {{click, Qt::Key_Backspace}},
         [](talkinginput &t) {
             return std::vector<std::string>{"click 2", t.name('5')};
         },
         ""},
        {"Delete before 5",
         false,
         "5",
         0,
         {{click, Qt::Key_Delete}},
         [](talkinginput &t) {
             return std::vector<std::string>{"click 2", t.name('5')};
         },
         ""},
        {"Delete at the end",
         false,
         "5",
         1,
         {{click, Qt::Key_Delete}},
         [](talkinginput &) {
             return std::vector<std::string>{"click 2", "beep"};
         },
         "5"},
        {"Alt Up in an empty box",
         false,
         "",
         0,
         {{click, Qt::Key_Up, Qt::AltModifier}},
         [](talkinginput &t) { return std::vector{t.text(29)}; },
         ""},
        {"Alt Up reads the line",
         false,
         "3,5",
         1,
         {{click, Qt::Key_Up, Qt::AltModifier}},
         [](talkinginput &) { return std::vector<std::string>{"3,5"}; },
         "3,5"},
        {"Escape is only announced",
         false,
         "7",
         1,
         {{click, Qt::Key_Escape}},
         [](talkinginput &t) { return std::vector{t.name('\x1b')}; },
         "7"},
        {"a capital letter has its tone",
         false,
         "",
         0,
         {{click, Qt::Key_A, Qt::ShiftModifier, "A"}},
         [](talkinginput &t) {
             // Shift+A is sent with the text "A" given explicitly; a capital is heard as a tone
             // before its name.
             return std::vector<std::string>{"tone", t.name('A')};
         },
         "A"},
        {"digits type nothing in braille",
         true,
         "",
         0,
         {{click, Qt::Key_1}},
         [](talkinginput &) { return std::vector<std::string>{}; },
         ""},
        {"the chord of 12 is previewed and inserted once", true, "", 0,
         chord({Qt::Key_F, Qt::Key_D}),
         [](talkinginput &t) {
             // F is dot 1 and D dot 2 (see the table: a=1 by F, b=12 by F and D); a, then b, are
             // heard, but only b goes into the box.
             return std::vector{t.name('a'), t.name('b')};
         },
         "b"},
        {"capital sign, a letter, a letter", true, "", 0,
         chord({Qt::Key_L}) + chord({Qt::Key_F}) + chord({Qt::Key_F}),
         [](talkinginput &t) {
             // L alone is dot 6, the #cap prefix; the next F gives "A" from the [#cap] section,
             // and the second F gives lowercase a, so the prefix held for one letter.
             return std::vector<std::string>{"tone", t.name('A'), t.name('a')};
         },
         "Aa"},
        {"two characters in the middle, the next chord after them", true, "ab", 1,
         chord({Qt::Key_F, Qt::Key_J, Qt::Key_K}) + chord({Qt::Key_F}),
         [](talkinginput &t) {
             // F, J and K are dots 1, 4 and 5, the two-character "ch"; inserted at caret 1 in "ab"
             // it gives "achb", and the next chord's a lands after both characters, giving
             // "achab".
             return std::vector{t.name('a'), t.name('c'), t.name('a')};
         },
         "achab"},
        {"number sign, digits, space chord, letter", true, "", 0,
         chord({Qt::Key_S, Qt::Key_J, Qt::Key_K, Qt::Key_L}) + chord({Qt::Key_F}) +
             chord({Qt::Key_F, Qt::Key_D}) + chord({Qt::Key_Space}) + chord({Qt::Key_F}),
         [](talkinginput &t) {
             // S, J, K and L are dots 3, 4, 5 and 6, the number sign; under it F gives 1 and F
             // with D gives 2, the space chord ends the number, and F is a again: "12 a".
             return std::vector{t.name('1'), t.name('1'), t.name('2'), t.name(' '), t.name('a')};
         },
         "12 a"},
        {"a key without dots keeps the number sign", true, "", 0,
         chord({Qt::Key_S, Qt::Key_J, Qt::Key_K, Qt::Key_L}) + chord({Qt::Key_G}) +
             chord({Qt::Key_F}),
         [](talkinginput &t) { return std::vector{t.name('1')}; }, "1"},
        {"Backspace still deletes in braille",
         true,
         "ab",
         2,
         {{click, Qt::Key_Backspace}},
         [](talkinginput &t) {
             return std::vector<std::string>{"click 2", t.name('b')};
         },
         "a"},
        {"Left to the start, then against it",
         false,
         "ab",
         1,
         {{click, Qt::Key_Left}, {click, Qt::Key_Left}},
         [](talkinginput &t) {
             // From caret 1 the first Left reaches 0 and names a; the second, at the start, names
             // a again and then beeps.
             return std::vector<std::string>{t.name('a'), t.name('a'), "beep"};
         },
         "ab"},
        {"Left in an empty box beeps at once",
         false,
         "",
         0,
         {{click, Qt::Key_Left}},
         [](talkinginput &) { return std::vector<std::string>{"beep"}; },
         ""},
        {"Right to a character",
         false,
         "ab",
         0,
         {{click, Qt::Key_Right}},
         [](talkinginput &t) { return std::vector{t.name('b')}; },
         "ab"},
        {"Right to the end, then against it",
         false,
         "ab",
         1,
         {{click, Qt::Key_Right}, {click, Qt::Key_Right}},
         [](talkinginput &) {
             // From caret 1 the first Right reaches the end at 2 and clicks; the second clicks and
             // then beeps.
             return std::vector<std::string>{"click 2", "click 2", "beep"};
         },
         "ab"},
        {"Home",
         false,
         "ab",
         2,
         {{click, Qt::Key_Home}},
         [](talkinginput &t) { return std::vector{t.name('a')}; },
         "ab"},
        {"Home in an empty box",
         false,
         "",
         0,
         {{click, Qt::Key_Home}},
         [](talkinginput &) { return std::vector<std::string>{}; },
         ""},
        {"End",
         false,
         "ab",
         0,
         {{click, Qt::Key_End}},
         [](talkinginput &) {
             return std::vector<std::string>{"click 2", "beep"};
         },
         "ab"},
        {"Ctrl Right says the next word",
         false,
         "jedna dva,tri",
         0,
         {{click, Qt::Key_Right, Qt::ControlModifier}},
         [](talkinginput &) { return std::vector<std::string>{"dva"}; },
         "jedna dva,tri"},
    };
    // A single start for all cases; beforecase and clearing the held keys carry nothing from one
    // case into the next.
    application &a = startwithtable();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        beforecase(c.braille);
        QString after;
        std::vector<std::string> said;
        indialog([&](TForm2 &d) {
            d.inputedge = false;
            d.inputedit->setText(c.text);
            d.inputedit->setCursorPosition(c.caret);
            // Cleared again after setting the text and caret, so only what the case's keys cause
            // is compared.
            log.calls.clear();
            for (const K &k : c.keys)
                sendkey(d.inputedit, k);
            after = d.inputedit->text();
            said = heard();
        });
        EXPECT_EQ(said, c.expected(*this));
        EXPECT_EQ(after, c.after);
        // No key stays marked as held into the next case.
        a.keyboard.held.clear();
    }
    // No message box appeared in any case.
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// A fast typist: each key event arrives from a timer while the previous key's echo is still
// being spoken (that wait turns the message loop). Every key lands in the order typed.
TEST_F(talkinginput, keystypedduringanechoactintheordertyped) {
    // A single key pressed and let go, the non-braille counterpart of chord.
    auto tap = [](Qt::Key k) { return std::vector<K>{{press, k}, {release, k}}; };
    const struct {
        const char *name;
        bool braille;
        std::vector<K> keys;
        QString after;
    } cases[] = {
        {"digits", false, tap(Qt::Key_1) + tap(Qt::Key_2) + tap(Qt::Key_3), "123"},
        {"Backspace in the middle", false,
         tap(Qt::Key_1) + tap(Qt::Key_2) + tap(Qt::Key_Backspace) + tap(Qt::Key_3), "13"},
        {"Delete in the middle", false,
         tap(Qt::Key_1) + tap(Qt::Key_2) + tap(Qt::Key_Left) + tap(Qt::Key_Delete) + tap(Qt::Key_3),
         "13"},
        {"chords", true, chord({Qt::Key_F}) + chord({Qt::Key_F, Qt::Key_D}) + chord({Qt::Key_F}),
         "aba"},
        {"Backspace between chords", true,
         chord({Qt::Key_F}) + tap(Qt::Key_Backspace) + chord({Qt::Key_F, Qt::Key_D}), "b"},
    };
    // With keys 25 ms apart, a 400 ms echo is still speaking when the next key arrives; the value
    // must be set before start.
    speakms = 400; // every echo outlasts the gap between two keys
    application &a = startwithtable();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        beforecase(c.braille);
        QString after;
        int sent = 0, duringspeech = 0;
        indialog([&](TForm2 &d) {
            for (std::size_t i = 0; i < c.keys.size(); ++i)
                QTimer::singleShot(25 * int(i), &d, [&, k = c.keys[i]] {
                    // Counts keys that arrive while the fake engine is still speaking.
                    duringspeech += a.speech.flags.sapi4speaking ? 1 : 0;
                    ++sent;
                    sendkey(d.inputedit, k);
                });
            // First wait until every key has been sent, then until speech ends; only after that is
            // the box's text final.
            ASSERT_TRUE(QTest::qWaitFor([&] { return sent == int(c.keys.size()); }, 5000));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !a.speech.flags.sapi4speaking; }, 5000));
            after = d.inputedit->text();
        });
        // Most keys came while an echo was still speaking, so the test saw the fault it is
        // about (the first key, and a release after a silent one, find no speech).
        EXPECT_GE(duringspeech, int(c.keys.size()) / 2);
        // For "digits", six events must give "123", so no key was lost or reordered while echoes
        // overlapped; the check above asks that at least three of them came during speech.
        EXPECT_EQ(after, c.after);
        a.keyboard.held.clear();
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// A chord with a selection inserts at the selection's start and keeps the selected text.
TEST_F(talkinginput, achordgoesinfrontofaselectionandreplacesnothing) {
    application &a = startwithtable();
    a.keyboard.braillemode = true;
    QString after;
    int caret = -1;
    indialog([&](TForm2 &d) {
        d.inputedit->setText("xyz");
        // Selects "yz", two characters from position 1.
        d.inputedit->setSelection(1, 2);
        for (const K &k : chord({Qt::Key_F, Qt::Key_D}))
            sendkey(d.inputedit, k);
        after = d.inputedit->text();
        caret = d.inputedit->cursorPosition();
    });
    // b goes in at position 1 in front of "yz", and the caret ends right after it, at 2.
    EXPECT_EQ(after, QStringLiteral("xbyz"));
    EXPECT_EQ(caret, 2);
}

// Tab names the button; Shift+Tab back reads the box, or says that it is empty.
TEST_F(talkinginput, focusnamesthebuttonandreadstheboxonreturn) {
    application &a = startrecording();
    showwindow();
    // Once with text in the box, once with it empty.
    for (const QString &line : {QStringLiteral("12"), QString()}) {
        std::vector<std::string> said, back;
        indialog([&](TForm2 &d) {
            d.inputedit->setText(line);
            log.calls.clear();
            // Tab moves focus to the Ok button; the Tab key's echo name is heard first, then the
            // button's name.
            QTest::keyClick(d.inputedit, Qt::Key_Tab);
            EXPECT_EQ(d.focusWidget(), d.Enterbitbtn);
            said = heard();
            log.calls.clear();
            // Shift+Tab back to the box reads its text, or text 29 when it is empty.
            QTest::keyClick(d.Enterbitbtn, Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(d.focusWidget(), d.inputedit);
            back = heard();
        });
        EXPECT_EQ(said, (std::vector<std::string>{name('\t'), "Ok"}));
        EXPECT_EQ(back, std::vector<std::string>{line.isEmpty() ? text(29) : "12"});
    }
    EXPECT_EQ(a.form2->Enterbitbtn->accessibleName(), QStringLiteral("Ok"));
}

// The number sign chorded in one answer is still in force in the next; Enter confirms in both
// modes, and the dialog's first focus at each opening is silent.
TEST_F(talkinginput, enterconfirmsandthebrailleprefixcarriestothenextanswer) {
    application &a = startwithtable();
    double first = 0, second = 0, third = 0;
    // Three answers in one run; each Return closes one dialog, and the next inputnum opens
    // another.
    a.programentry = [&](zumcommands &rt) {
        rt.inputnum(first, 0);
        rt.inputnum(second, 0);
        rt.inputnum(third, 0);
    };
    std::vector<std::string> atopening;
    // Each whenmodal is registered inside the previous steps, so it waits for the dialog that
    // opens after that step's Return.
    whenmodal<TForm2>([&](TForm2 &d) {
        // Taken before any key, to check below that the opening did not speak text 29.
        atopening = heard();
        QTest::keyClicks(d.inputedit, "7");
        QTest::keyClick(d.inputedit, Qt::Key_Return);
        whenmodal<TForm2>([&](TForm2 &d) {
            // Braille only from the second answer on; the first is typed as a plain 7.
            a.keyboard.braillemode = true;
            // The number sign, then dots 1 and 2, gives 2.
            for (const K &k : chord({Qt::Key_S, Qt::Key_J, Qt::Key_K, Qt::Key_L}) +
                                  chord({Qt::Key_F, Qt::Key_D}))
                sendkey(d.inputedit, k);
            QTest::keyClick(d.inputedit, Qt::Key_Return);
            whenmodal<TForm2>([&](TForm2 &d) {
                // Dot 1 alone gives 1, not a, because the number sign from the previous answer is
                // still in force.
                for (const K &k : chord({Qt::Key_F}))
                    sendkey(d.inputedit, k);
                QTest::keyClick(d.inputedit, Qt::Key_Return);
            });
        });
    });
    // Runs all three answers; the nested steps finish before this returns.
    a.form1->Startsubmenu->trigger();
    EXPECT_EQ(first, 7);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(third, 1);
    // The prefix is still saved after the run, ready for the next answer.
    EXPECT_EQ(a.form2->savedprefix, "#num");
    EXPECT_TRUE(std::find(atopening.begin(), atopening.end(), text(29)) == atopening.end());
}
