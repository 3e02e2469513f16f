/*
 * Checks the Sounds dialog, opened with Ctrl+D from the main window, against vlak.ini and the live
 * soundcommands object. A test tone is detected by marks: marktone sets lastoctave and
 * lastduration to 7, and the test tone leaves them at 1 and 100. The track bar value maps to
 * sndvolume as (value - 100) * 100, so 98 is -200, 75 is -2500 and 60 is -4000. opendialog
 * registers the steps for the modal dialog before sending the shortcut, so the steps run while the
 * dialog is open.
 */
#include "apptestbase.h"
#include "shell/soundsdialog.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>

namespace {

// A played test tone leaves its octave and duration behind; these marks show whether one played.
void marktone(soundcommands &s) {
    // Neither value is what a test tone leaves, so toneplayed turns true only if a tone overwrote
    // both with octave 1 and 100 ms.
    s.lastoctave = 7;
    s.lastduration = 7;
}
bool toneplayed(const soundcommands &s) {
    return s.lastoctave == 1 && s.lastduration == 100;
}

} // namespace

class soundsdialog : public apptest {
  protected:
    // Opens the dialog with its shortcut in the main window, as the user does.
    void opendialog(std::function<void(TForm5 &)> steps) {
        showwindow(); // a dialog that closed leaves no window active
        whenmodal<TForm5>(std::move(steps));
        // The steps are registered first because the modal dialog is running while this key press
        // is being handled.
        QTest::keyClick(app->form1->printmemo, Qt::Key_D, Qt::ControlModifier);
    }
};

TEST_F(soundsdialog, firstopeningroundsthevolumedownsilentlyandcancelkeepsit) {
    // -150 lies between track bar steps. It is rounded down to -200, shown as 98, and written back
    // on opening, so Cancel also leaves -200.
    writefile("vlak.ini", "[sounds]\nsndvolume=-150\n");
    application &a = start();
    marktone(a.sounds);
    int seen = 0;
    opendialog([&](TForm5 &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Nastavení zvuků"));
        EXPECT_EQ(d.voicecheckbox->text(), QStringLiteral("Povolit &hlas"));
        EXPECT_EQ(d.zumirasoundschk->text(), QStringLiteral("Zvuky &Zumiry"));
        EXPECT_EQ(d.sndvolstatic->text(), QStringLiteral("H&lasitost zvuků"));
        EXPECT_EQ(d.sndvolstatic->buddy(), d.sndvoltrackbar);
        EXPECT_EQ(d.okbitbtn->text(), QStringLiteral("&Ok"));
        EXPECT_EQ(d.cancelbitbtn->text(), QStringLiteral("Zrušit"));
        EXPECT_EQ(d.focusWidget(), d.voicecheckbox);
        EXPECT_EQ(d.sndvoltrackbar->value(), 98);
        EXPECT_TRUE(d.sndvoltrackbar->isEnabled());
        seen = a.sounds.sndvolume;
        QTest::keyClick(d.focusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(seen, -200);
    EXPECT_EQ(a.sounds.sndvolume, -200);
    EXPECT_FALSE(toneplayed(a.sounds)) << "no test tone before the dialog shows";
}

TEST_F(soundsdialog, movingto60thencancelrestoresthevolume) {
    writefile("vlak.ini", "[sounds]\nsndvolume=-2500\n");
    application &a = start();
    int live = 0;
    opendialog([&](TForm5 &d) {
        // -2500 shows as 75. PageDown moves 10 and each Left moves 1, so 75 - 10 - 5 = 60, which
        // is -4000 while the dialog is open.
        ASSERT_EQ(d.sndvoltrackbar->value(), 75);
        d.sndvoltrackbar->setFocus();
        QTest::keyClick(d.sndvoltrackbar, Qt::Key_PageDown);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(d.sndvoltrackbar, Qt::Key_Left);
        EXPECT_EQ(d.sndvoltrackbar->value(), 60);
        live = a.sounds.sndvolume;
        QTest::keyClick(d.sndvoltrackbar, Qt::Key_Escape);
    });
    EXPECT_EQ(live, -4000);
    // Cancel puts back the volume the dialog opened with.
    EXPECT_EQ(a.sounds.sndvolume, -2500);
}

// The test tone plays, for its 100 ms, only when the dialog is the active window.
TEST_F(soundsdialog, testtoneplaysonlywhilethedialogisactive) {
    application &a = start();
    struct result {
        bool played;
        qint64 took;
    } active{}, inactive{};
    const auto move = [&a](QSlider *bar) {
        marktone(a.sounds);
        QElapsedTimer clock;
        clock.start();
        // The elapsed time tells whether the call waited for the tone or returned at once.
        QTest::keyClick(bar, Qt::Key_Left);
        return result{toneplayed(a.sounds), clock.elapsed()};
    };
    opendialog([&](TForm5 &d) {
        active = move(d.sndvoltrackbar);
        QApplication::setActiveWindow(a.form1.get());
        inactive = move(d.sndvoltrackbar);
        // Both moves count even while inactive: two Left steps from 100 leave 98, which is -200.
        // Only the tone depends on the active window.
        EXPECT_EQ(d.sndvoltrackbar->value(), 98);
        EXPECT_EQ(a.sounds.sndvolume, -200);
        QApplication::setActiveWindow(&d);
        d.okbitbtn->click();
    });
    EXPECT_TRUE(active.played);
    // The active move waited about the tone's 100 ms; the inactive one returned in under 50.
    EXPECT_GE(active.took, 95);
    EXPECT_FALSE(inactive.played);
    EXPECT_LT(inactive.took, 50);
}

TEST_F(soundsdialog, untickingproductsoundsdisablesthetrackbarandsilencesallsounds) {
    application &a = start();
    bool enabledafter = true, toneafter = false;
    opendialog([&](TForm5 &d) {
        QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(d.focusWidget(), d.zumirasoundschk);
        // Space unticks product sounds, which disables the track bar at once.
        QTest::keyClick(d.zumirasoundschk, Qt::Key_Space);
        enabledafter = d.sndvoltrackbar->isEnabled();
        // The test tone follows the setting the dialog opened with, not the box.
        marktone(a.sounds);
        d.sndvoltrackbar->setValue(50);
        toneafter = toneplayed(a.sounds);
        // Return accepts the dialog, so zumirasounds=0 is kept and written to the settings file.
        QTest::keyClick(d.zumirasoundschk, Qt::Key_Return);
    });
    EXPECT_FALSE(enabledafter);
    EXPECT_TRUE(toneafter);
    ASSERT_FALSE(a.sounds.zumirasounds);
    EXPECT_TRUE(readfile("vlak.ini").contains("zumirasounds=0"));

    marktone(a.sounds);
    QElapsedTimer clock;
    clock.start();
    a.sounds.playnotes({400, 600}, 300, 4);
    a.sounds.beep();
    a.sounds.click(9);
    // With product sounds off, notes, beep and click return at once without playing, so the run
    // takes under 20 ms and the marks stay at 7.
    EXPECT_LT(clock.elapsed(), 20);
    EXPECT_EQ(a.sounds.lastoctave, 7);
    EXPECT_EQ(a.sounds.lastduration, 7);

    // Opened again with the sounds off: the track bar starts disabled and the box enables it.
    bool enabledatopen = true, enabledafterclick = false;
    opendialog([&](TForm5 &d) {
        enabledatopen = d.sndvoltrackbar->isEnabled();
        d.zumirasoundschk->click();
        enabledafterclick = d.sndvoltrackbar->isEnabled();
        d.cancelbitbtn->click();
    });
    EXPECT_FALSE(enabledatopen);
    EXPECT_TRUE(enabledafterclick);
    EXPECT_FALSE(a.sounds.zumirasounds) << "Cancel keeps the sounds off";
}

// Ticking the voice box: without a voice enumerator the answer is text 40 and the voice stays
// forbidden; with one, the voice part runs and the Voice item is enabled.
TEST_F(soundsdialog, tickingthevoiceboxallowsthevoiceonlywithanenumerator) {
    const struct {
        const char *name;
        const char *ini;
        int hook; // -1 unset, 0 no enumerator, 1 enumerator
        bool allowed;
        int hookcalls;
        QStringList messages;
    } cases[] = {
        {"no hook", "", -1, false, 0, {"Nelze povolit hlas. Žádné hlasy nejsou k dispozici."}},
        {"no enumerator", "", 0, false, 1, {"Nelze povolit hlas. Žádné hlasy nejsou k dispozici."}},
        {"enumerator", "", 1, true, 1, {}},
        {"allowed, SAPI5", "[voice]\nvoiceallowed=1\n[Voice]\nSAPI5=1\n", 1, true, 0, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        app.reset();
        messages.clear();
        QFile::remove(path("vlak.ini"));
        if (*c.ini)
            writefile("vlak.ini", c.ini);
        application &a = start();
        int calls = 0;
        // Clears any hook start() set, so the case alone decides whether an enumerator exists; -1
        // leaves it null.
        a.allowvoice = nullptr;
        if (c.hook >= 0)
            a.allowvoice = [&calls, &c] {
                ++calls;
                return c.hook == 1;
            };
        opendialog([&](TForm5 &d) {
            // In the last case the stored voiceallowed=1 opens the box already ticked. It is
            // toggled only when needed, so that case never asks the hook and records 0 calls.
            if (!d.voicecheckbox->isChecked())
                QTest::keyClick(d.voicecheckbox, Qt::Key_Space);
            ASSERT_TRUE(d.voicecheckbox->isChecked());
            QTest::keyClick(d.voicecheckbox, Qt::Key_Return);
        });
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(calls, c.hookcalls);
        EXPECT_EQ(a.speech.flags.voiceallowed, c.allowed);
        EXPECT_EQ(a.form5->voicecheckbox->isChecked(), c.allowed);
        EXPECT_EQ(a.form1->Voicesubmenu->isEnabled(), c.allowed);
        EXPECT_TRUE(readfile("vlak.ini").contains(c.allowed ? "voiceallowed=1" : "voiceallowed=0"));
    }
}

TEST_F(soundsdialog, okwritesthesettingskeysinorder) {
    writefile("vlak.ini", "[keyboard]\nbraillekeys=1\n");
    application &a = start();
    opendialog([](TForm5 &d) {
        d.sndvoltrackbar->setFocus();
        QTest::keyClick(d.sndvoltrackbar, Qt::Key_PageDown);
        QTest::keyClick(d.sndvoltrackbar, Qt::Key_Return);
    });
    // PageDown from 100 gives 90, stored as -1000.
    EXPECT_EQ(a.sounds.sndvolume, -1000);
    // The existing keyboard section stays first. The voice and sounds sections follow, each after
    // a blank line, with their keys in this exact order.
    EXPECT_EQ(readfile("vlak.ini"), QByteArray("[keyboard]\nbraillekeys=1\n\n"
                                               "[voice]\nvoiceallowed=1\n\n"
                                               "[sounds]\nzumirasounds=1\nsndvolume=-1000\n"));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(soundsdialog, asettingsfilethatcannotbewrittenistold) {
    application &a = start();
    // A folder named vlak.ini makes the settings file unwritable.
    ASSERT_TRUE(QFile::remove(path("vlak.ini")));
    ASSERT_TRUE(QDir(folder.path()).mkdir("vlak.ini"));
    opendialog([](TForm5 &d) { d.okbitbtn->click(); });
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Soubor nastavení")) &&
                messages[0].contains("vlak.ini nelze přečíst: it is a folder, not a file"))
        << messages[0].toStdString();
    // The second opening goes through the Sounds menu item. Its failure is not told again, and the
    // unticked box still applies in memory.
    whenmodal<TForm5>([](TForm5 &d) {
        d.zumirasoundschk->click();
        d.okbitbtn->click();
    });
    a.form1->soundssubmenu->trigger();
    EXPECT_EQ(messages.size(), 1) << "told once";
    EXPECT_FALSE(a.sounds.zumirasounds) << "the choice holds for the session";
    // The folder is left in place, and the main window stays open.
    EXPECT_TRUE(QFileInfo(path("vlak.ini")).isDir());
    EXPECT_TRUE(a.form1->isVisible());
}
