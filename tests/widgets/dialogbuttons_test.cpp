/*
 * Checks that pressing Enter on a focused Cancel or OK button in the sounds and environment
 * dialogs sets that button's result. The helper reaches the button only by Tab, as a keyboard user
 * would. Each case arms its dialog handler before triggering the menu command that opens the
 * dialog.
 */
#include "apptestbase.h"
#include "shell/environmentdialog.h"
#include "shell/soundsdialog.h"

#include <QAction>
#include <QPushButton>
#include <QTest>

namespace {

// Tabs to the button as a keyboard user does and presses Enter on it.
void enteron(QDialog &d, QPushButton *button) {
    // Ten Tabs is a bound, not an expected count. If the button is never reached, the ASSERT below
    // ends the helper before Enter can go to the wrong widget.
    for (int i = 0; i < 10 && d.focusWidget() != button; ++i)
        QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(d.focusWidget(), button);
    QTest::keyClick(d.focusWidget(), Qt::Key_Return);
}

} // namespace

using dialogbuttons = apptest;

// Enter presses the button that has the focus, not the default one.
TEST_F(dialogbuttons, enteronafocusedbuttonpressesthatbutton) {
    application &a = start();
    const struct {
        const char *name;
        QAction *command;
        std::function<void()> steps;
        QDialog *dialog;
        int result;
    } cases[] = {
        {"sounds, Cancel", a.form1->soundssubmenu,
         [] { whenmodal<TForm5>([](TForm5 &d) { enteron(d, d.cancelbitbtn); }); }, a.form5.get(),
         QDialog::Rejected},
        {"sounds, OK", a.form1->soundssubmenu,
         [] { whenmodal<TForm5>([](TForm5 &d) { enteron(d, d.okbitbtn); }); }, a.form5.get(),
         QDialog::Accepted},
        {"environment, Cancel", a.form1->environmentsubmenu,
         [] { whenmodal<TForm3>([](TForm3 &d) { enteron(d, d.cancelbitbtn); }); }, a.form3.get(),
         QDialog::Rejected},
        {"environment, OK", a.form1->environmentsubmenu,
         [] { whenmodal<TForm3>([](TForm3 &d) { enteron(d, d.okbitbtn); }); }, a.form3.get(),
         QDialog::Accepted},
    };
    for (const auto &c : cases) {
        showwindow();
        // -1 is neither Accepted nor Rejected, so a result left over from the previous case cannot
        // make this case pass.
        c.dialog->setResult(-1);
        // The handler must be registered before the trigger, because the trigger opens the dialog
        // modally.
        c.steps();
        c.command->trigger();
        EXPECT_EQ(c.dialog->result(), c.result) << c.name;
    }
}
