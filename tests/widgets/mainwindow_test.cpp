/*
 * Drives the main window through the apptest fixture. Each test starts the application, acts on
 * menu actions or keys, and checks the 24-row screen, the memory image ram.dat and the settings
 * file vlak.ini in the fixture's folder. Runs are faked by replacing programentry, so the Start
 * path, the ready message, menu freezing and error reporting are checked without a real program.
 * Save failures are provoked by creating a folder named ram.dat. app.reset() ends one application
 * before the settings are rewritten and the next one is started.
 */
#include "apptestbase.h"
#include "platform/a11y/screenreader.h"
#include "runtime/runerror.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// Menu items that a run freezes, by their place in the window.
std::vector<QAction *> frozen(TForm1 &w) {
    // The six items disabled while a run is in progress. Exit and the Braille keyboard item are
    // left out because they stay enabled. The count of six matches the vector checked in the
    // freezing test.
    return {w.Startsubmenu, w.soundssubmenu,   w.environmentsubmenu,
            w.Voicesubmenu, w.usesapi5submenu, w.helpmenu->menuAction()};
}

} // namespace

using mainwindow = apptest;

TEST_F(mainwindow, startsinczechwith24emptyrowsandcaptions) {
    application &a = start();
    TForm1 &w = *a.form1;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("vlak - Překladač Zumira Basicu"));
    // A fresh start shows 24 rows, each an empty string.
    EXPECT_EQ(rows(), QStringList(24, QString()));
    EXPECT_EQ(w.printmemo->isReadOnly(), true);
    EXPECT_EQ(w.printmemo->lineWrapMode(), QPlainTextEdit::NoWrap);
    const struct {
        QAction *item;
        const char *caption;
        QKeySequence shortcut;
    } items[] = {
        {w.Programmenu->menuAction(), "&Program", {}},
        {w.Startsubmenu, "&Spustit", QKeySequence("Ctrl+S")},
        {w.exitsubmenu, "Kon&ec", {}},
        {w.settingsmenu->menuAction(), "Na&stavení", {}},
        {w.braillekeyboarditem, "&Braillská klávesnice", QKeySequence("Ctrl+B")},
        {w.soundssubmenu, "&Zvuky...", QKeySequence("Ctrl+D")},
        {w.Voicesubmenu, "&Hlas...", QKeySequence("Ctrl+H")},
        {w.usesapi5submenu, "Používat hlas SA&PI5", QKeySequence("Ctrl+P")},
        {w.environmentsubmenu, "Prostř&edí...", QKeySequence("Ctrl+E")},
        {w.helpmenu->menuAction(), "Ná&pověda", {}},
        {w.aboutsubmenu, "O progr&amu", {}},
    };
    // Caption and shortcut are compared for every item; an empty QKeySequence stands for an item
    // with no shortcut.
    for (const auto &i : items) {
        EXPECT_EQ(i.item->text(), QString::fromUtf8(i.caption));
        EXPECT_EQ(i.item->shortcut(), i.shortcut) << i.caption;
    }
    // Opened menus are named for a screen reader, without the accelerator mark.
    for (QMenu *m : {w.Programmenu, w.settingsmenu, w.helpmenu})
        EXPECT_EQ(QAccessible::queryAccessibleInterface(m)->text(QAccessible::Name),
                  QString(m->title()).remove(QLatin1Char('&')));
    EXPECT_TRUE(w.usesapi5submenu->isVisible());
    // No voice enumerator yet: the first start stores the voice as not allowed.
    EXPECT_FALSE(w.Voicesubmenu->isEnabled());
    // The file must hold exactly this one section and key, so any other key written on first start
    // fails the test.
    EXPECT_EQ(readfile("vlak.ini"), QByteArray("[voice]\nvoiceallowed=0\n"));
}

// Beside a screen reader the first start takes the system voice, which the reader's speech
// shares a queue with; nothing is stored for it, and a stored choice wins over the reader.
TEST_F(mainwindow, besideascreenreaderthesystemvoiceisthedefault) {
    // Saves the process-wide screen reader probe and puts it back when the scope ends, so the
    // faked probe below does not reach later tests.
    struct restore {
        std::function<bool()> saved = a11y::screenreaderprobe();
        ~restore() { a11y::screenreaderprobe() = saved; }
    } guard;
    a11y::screenreaderprobe() = [] { return true; };
    application &a = start();
    EXPECT_TRUE(a.form1->usesapi5submenu->isChecked());
    EXPECT_TRUE(a.speech.flags.usesapi5);
    EXPECT_FALSE(a.form1->Voicesubmenu->isEnabled());
    EXPECT_FALSE(readfile("vlak.ini").toLower().contains("sapi5"));
    // Ends the first application before the settings file is rewritten, so the second start reads
    // the stored SAPI5=0 choice, which must win over the reader.
    app.reset();
    writefile("vlak.ini", "[voice]\nvoiceallowed=1\nSAPI5=0\n");
    EXPECT_FALSE(start().form1->usesapi5submenu->isChecked());
}

TEST_F(mainwindow, twostartsprintthereadymessageonrows0and1) {
    application &a = start();
    showwindow();
    int runs = 0;
    a.programentry = [&](zumcommands &rt) {
        ++runs;
        // The ready message lands on the row where each run began. The first run writes row 0 and
        // moves the cursor to row 1. The second writes row 1 and leaves the cursor on row 2.
        rt.printstr("", 1); // the cursor stays on the row where the run began
    };
    QTest::keyClick(a.form1->printmemo, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(a.form1->printmemo, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(runs, 2);
    const QStringList r = rows();
    // The ready message fills a whole row, padded with spaces to 80 columns.
    EXPECT_EQ(r[0], QStringLiteral("hotovo").leftJustified(80));
    EXPECT_EQ(r[1], QStringLiteral("hotovo").leftJustified(80));
    EXPECT_EQ(r[2], QString());
    EXPECT_EQ(a.scr.scrcursor.getrow(), 2);
}

TEST_F(mainwindow, asecondrunstartsatcolumn0andkeepsearlieroutput) {
    application &a = start();
    a.programentry = [](zumcommands &rt) { rt.printstr("vlak ide", 2); };
    a.form1->Startsubmenu->trigger();
    a.programentry = [](zumcommands &rt) { rt.printstr("X", 1); };
    a.form1->Startsubmenu->trigger();
    const QStringList r = rows();
    // The first run leaves the cursor after its 8 characters, so the ready message follows on row
    // 0 at column 8 and pads the other 72 columns. The second run then starts on row 1 at column
    // 0, giving Xhotovo.
    EXPECT_EQ(r[0], QStringLiteral("vlak ide").leftJustified(8) +
                        QStringLiteral("hotovo").leftJustified(72));
    EXPECT_EQ(r[1], QStringLiteral("Xhotovo").leftJustified(80));
}

TEST_F(mainwindow, menusarefrozenduringarunandreleasedafteranerror) {
    application &a = start();
    a.form1->Voicesubmenu->setEnabled(true);
    std::vector<bool> during;
    int runs = 0;
    a.programentry = [&](zumcommands &) {
        ++runs;
        for (QAction *item : frozen(*a.form1))
            during.push_back(item->isEnabled());
        EXPECT_TRUE(a.form1->exitsubmenu->isEnabled());
        EXPECT_TRUE(a.form1->braillekeyboarditem->isEnabled());
        // Ctrl+S during a run reaches no Start.
        QTest::keyClick(a.form1->printmemo, Qt::Key_S, Qt::ControlModifier);
        // Throwing ends the run as an error. The window must still release the frozen items and
        // show the error text as the only message.
        throw runerror("'%zz' is not a valid integer value");
    };
    showwindow();
    a.form1->Startsubmenu->trigger();
    // All six frozen items were disabled during the run, and runs stays 1 because the Ctrl+S sent
    // inside the run started nothing.
    EXPECT_EQ(during, std::vector<bool>(6, false));
    EXPECT_EQ(runs, 1);
    for (QAction *item : frozen(*a.form1))
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
    EXPECT_EQ(messages, QStringList{"'%zz' is not a valid integer value"});
    EXPECT_EQ(rows()[0], QString()); // no ready message after an error
}

TEST_F(mainwindow, closingthewindowsavesthememoryimage) {
    // A 100-byte image of 0x05 bytes, so the saved file can show both the loaded part and the zero
    // fill after it.
    QByteArray image(100, '\x05');
    writefile("ram.dat", image);
    application &a = start();
    EXPECT_EQ(a.memory.peek(99), 5);
    a.form1->show();
    a.form1->close();
    const QByteArray saved = readfile("ram.dat");
    // The saved image is the full 65536 bytes: the 100 loaded bytes followed by 65436 zero bytes.
    ASSERT_EQ(saved.size(), 65536);
    EXPECT_EQ(saved.left(100), image);
    EXPECT_EQ(saved.mid(100), QByteArray(65436, '\0'));
}

// The failure is told in the interface language; a stored language the catalog does not have
// is Czech.
TEST_F(mainwindow, afailedsaveistoldintheinterfacelanguage) {
    // Language codes 1000, 2000 and 3000 select Czech, English and Slovak. 99999 is not in the
    // catalog and gets the Czech text.
    const struct {
        const char *language;
        QString told;
    } cases[] = {
        {"1000", QStringLiteral("Obraz paměti ram.dat nelze uložit: ")},
        {"2000", QStringLiteral("The memory image ram.dat cannot be saved: ")},
        {"3000", QStringLiteral("Obraz pamäte ram.dat nie je možné uložiť: ")},
        {"99999", QStringLiteral("Obraz paměti ram.dat nelze uložit: ")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        writefile("vlak.ini", QByteArray("[environment]\nlanguage=") + c.language + "\n");
        messages.clear();
        application &a = start();
        // A folder in the file's place makes the save fail. It is removed after app.reset(), so
        // the next case starts clean.
        ASSERT_TRUE(QDir(folder.path()).mkdir("ram.dat"));
        a.form1->show();
        a.form1->exitsubmenu->trigger();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith(c.told)) << messages[0].toStdString();
        app.reset();
        ASSERT_TRUE(QDir(folder.path()).rmdir("ram.dat"));
    }
}

TEST_F(mainwindow, afailedsaveatexitistoldnotcrashed) {
    application &a = start();
    ASSERT_TRUE(QDir(folder.path()).mkdir("ram.dat"));
    a.form1->show();
    a.form1->exitsubmenu->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Obraz paměti")) &&
                messages[0].endsWith(QStringLiteral(
                    "ram.dat nelze uložit: it is a folder, not a file. Starý soubor zůstává.")))
        << messages[0].toStdString();
    // The window still closes after the failed save.
    EXPECT_FALSE(a.form1->isVisible());
}

TEST_F(mainwindow, exitduringarunsavesandendstheprocess) {
    application &a = start();
    int endedwith = -1;
    struct ended {};
    // The handler records the exit code and throws instead of ending the test process. The throw
    // unwinds out of exitsubmenuClick to the catch inside the run.
    processend::sethandler([&](int code) {
        endedwith = code;
        throw ended{};
    });
    a.programentry = [&](zumcommands &) {
        try {
            a.exitsubmenuClick();
        } catch (ended) {
        }
    };
    a.form1->Startsubmenu->trigger();
    processend::sethandler(nullptr);
    EXPECT_EQ(endedwith, 0);
    EXPECT_EQ(readfile("ram.dat").size(), 65536);
}

TEST_F(mainwindow, settingsfileliesbesidetheexecutable) {
    // The dot in the folder name hry.v2 is not taken as an extension. A bare name gets .ini
    // appended, while vlak.exe has its extension replaced.
    EXPECT_EQ(application::settingspath("/opt/hry.v2/vlak"), "/opt/hry.v2/vlak.ini");
    EXPECT_EQ(application::settingspath("/opt/hry/vlak.exe"), "/opt/hry/vlak.ini");
    profile::inifile ini(path("x.ini").toStdString());
    ini.writeint("environment", "language", 3000);
    // Language 3000, read from the scratch file, gives the Slovak title for both a Unix path and a
    // Windows path.
    language sk(ini);
    sk.readlanguage();
    EXPECT_EQ(application::title("/opt/hry.v2/vlak", sk),
              QStringLiteral("vlak - Prekladač Zumira Basicu"));
    EXPECT_EQ(application::title("C:/hry/vlak.exe", sk),
              QStringLiteral("vlak - Prekladač Zumira Basicu"));
}
