/*
 * Drives the number-input dialog that a running program opens through inputnum. It checks the
 * dialog's texts and focus, its accessible description built from the printed question, and what
 * Escape and closing do. It also checks the retry after non-numeric input and the three ways the
 * exit button ends the process. Each test sets programentry, arms a handler for the modal TForm2,
 * and then starts the run from the menu.
 */
#include "apptestbase.h"
#include "braille/inputdialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Types a line into the dialog's box and confirms it with Enter.
void typeline(TForm2 &d, const QString &line) {
    // Keys go to whichever widget has the focus. At opening that is the edit box, as the first
    // test asserts.
    QTest::keyClicks(d.focusWidget(), line);
    QTest::keyClick(d.focusWidget(), Qt::Key_Return);
}

} // namespace

using inputdialog = apptest;

TEST_F(inputdialog, typedtwelveandenteraretheprogramsnumber) {
    application &a = start();
    showwindow();
    double value = -1;
    // The program only reads one number into value, so whatever the dialog confirms is exactly
    // what value holds afterwards.
    a.programentry = [&](zumcommands &rt) { rt.inputnum(value, 0); };
    whenmodal<TForm2>([](TForm2 &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Vlož data"));
        EXPECT_EQ(d.Enterbitbtn->text(), QStringLiteral("&Ok"));
        EXPECT_EQ(d.exitprogrambtn->text(), QStringLiteral("U&končit program"));
        EXPECT_EQ(d.focusWidget(), d.inputedit);
        typeline(d, "12");
    });
    a.form1->Startsubmenu->trigger();
    EXPECT_EQ(value, 12);
    EXPECT_TRUE(messages.isEmpty());
}

// The question printed before the dialog is its description and the edit box's, for a screen
// reader to read when the dialog opens.
TEST_F(inputdialog, thequestionisthedialogsdescription) {
    application &a = start();
    showwindow();
    double value = -1;
    a.programentry = [&](zumcommands &rt) {
        // The empty line is dropped and the remaining lines are joined with single spaces, giving
        // the expected "Vlak odchadza. Kolko ludi vystupilo v Kosiciach?".
        for (const char *line : {"Vlak odchadza.", "", "Kolko ludi vystupilo", "v Kosiciach?"})
            a.scr.scrwrite(line);
        rt.inputnum(value, 0);
    };
    QString dialog, edit;
    whenmodal<TForm2>([&](TForm2 &d) {
        dialog = d.accessibleDescription();
        edit = d.inputedit->accessibleDescription();
        typeline(d, "3");
    });
    a.form1->Startsubmenu->trigger();
    EXPECT_EQ(dialog, QStringLiteral("Vlak odchadza. Kolko ludi vystupilo v Kosiciach?"));
    EXPECT_EQ(edit, dialog);
}

// The value starts at 7.5 so the test can tell that closing the dialog cancels: inputnum leaves
// the value as it was.
TEST_F(inputdialog, escapestaysandtheclosboxcancels) {
    application &a = start();
    showwindow();
    double value = 7.5;
    bool openafterescape = false;
    a.programentry = [&](zumcommands &rt) { rt.inputnum(value, 0); };
    whenmodal<TForm2>([&](TForm2 &d) {
        QTest::keyClicks(d.inputedit, "3");
        // An accidental Escape must not skip the question.
        QTest::keyClick(d.inputedit, Qt::Key_Escape);
        // The check is made straight after Escape: the dialog must still be visible and the typed
        // "3" must still be in the box.
        openafterescape = d.isVisible() && d.inputedit->text() == QStringLiteral("3");
        d.close();
    });
    a.form1->Startsubmenu->trigger();
    EXPECT_TRUE(openafterescape);
    EXPECT_EQ(value, 7.5);
    EXPECT_FALSE(a.form2->isVisible());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(inputdialog, lettersareretypedonce) {
    application &a = start();
    showwindow();
    double value = -1;
    int openings = 0;
    a.programentry = [&](zumcommands &rt) { rt.inputnum(value, 0); };
    whenmodal<TForm2>([&](TForm2 &d) {
        ++openings;
        // This handler is armed inside the first one, so it serves the second opening, which comes
        // after "abc" is refused.
        whenmodal<TForm2>([&](TForm2 &again) {
            ++openings;
            EXPECT_EQ(again.inputedit->text(), QString()); // the box opens empty
            typeline(again, "7");
        });
        typeline(d, "abc");
    });
    a.form1->Startsubmenu->trigger();
    EXPECT_EQ(value, 7);
    EXPECT_EQ(openings, 2);
    const QStringList r = rows();
    // The screen shows the retype request on the first row and the end-of-run text on the second.
    // Both rows are padded to 80 columns, and the third row is empty.
    EXPECT_EQ(r[0], QStringLiteral("Prosím přepiš").leftJustified(80));
    EXPECT_EQ(r[1], QStringLiteral("hotovo").leftJustified(80));
    EXPECT_EQ(r[2], QString());
}

// Clicked, or reached with Tab and pressed with Enter (which must not press OK instead), or
// Alt+F4 in the box.
TEST_F(inputdialog, theexitbuttonsavesthememoryimageandendstheprocess) {
    const std::function<void(TForm2 &)> presses[] = {
        [](TForm2 &d) { QTest::mouseClick(d.exitprogrambtn, Qt::LeftButton); },
        [](TForm2 &d) {
            // Two Tabs from the edit box pass the OK button and land on the exit button. The
            // ASSERT stops the press if the order ever differs.
            QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
            QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(d.focusWidget(), d.exitprogrambtn);
            QTest::keyClick(d.focusWidget(), Qt::Key_Return);
        },
        [](TForm2 &d) { QTest::keyClick(d.inputedit, Qt::Key_F4, Qt::AltModifier); },
    };
    for (const auto &press : presses) {
        // The old image is removed so that the size check afterwards can only see a file written
        // by the child process.
        QFile::remove(path("ram.dat"));
        // EXPECT_EXIT runs the block in a child process, so the process end it expects does not
        // end the test run. Exit code 0 is required.
        EXPECT_EXIT(
            {
                application &a = start();
                showwindow();
                double value = 0;
                a.programentry = [&](zumcommands &rt) { rt.inputnum(value, 0); };
                whenmodal<TForm2>(press);
                a.form1->Startsubmenu->trigger();
            },
            ::testing::ExitedWithCode(0), "");
        // The saved image is the full 65536 bytes even though no ram.dat existed before the start.
        EXPECT_EQ(readfile("ram.dat").size(), 65536);
    }
}
