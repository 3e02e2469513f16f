// The application meeting damaged, missing and unwritable files of the user: what it tells,
// what it leaves alone, and that it goes on.
#include "apptestbase.h"
#include "shell/soundsdialog.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Runs the application against damaged, missing or unwritable files in the test folder, and checks
// the messages it shows, the files it keeps, and the session that goes on.
class damagedfiles : public apptest {
  protected:
    // Arms the TForm5 handler before triggering the menu command that opens the dialog modally.
    // With togglesounds set, the handler flips the checkbox, which flips zumirasounds, before
    // pressing OK.
    void okinsoundsdialog(application &a, bool togglesounds) {
        whenmodal<TForm5>([togglesounds](TForm5 &d) {
            if (togglesounds)
                d.zumirasoundschk->click();
            d.okbitbtn->click();
        });
        a.form1->soundssubmenu->trigger();
    }
    // lstat does not follow a symbolic link and fails when the path is missing. A true result
    // therefore shows the pipe itself is still there, neither removed nor replaced by a file.
    bool isfifo(const char *name) {
        struct stat st {};
        return ::lstat(path(name).toLocal8Bit().constData(), &st) == 0 && S_ISFIFO(st.st_mode);
    }
};

// Writes larger than a few bytes fail while this lives, for root too (permissions do not stop
// root): the process's file-size limit, with its signal ignored so the write returns EFBIG.
struct writesfail {
    // Holds the limits found at construction so the destructor can put them back.
    rlimit old{};
    writesfail() {
        ::getrlimit(RLIMIT_FSIZE, &old);
        // By default SIGXFSZ would end the process. Ignoring it makes the write fail with EFBIG
        // instead.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        // Only the soft limit changes. Any write past 8 bytes fails, so even the 23-byte settings
        // text below cannot be written.
        small.rlim_cur = 8;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~writesfail() { ::setrlimit(RLIMIT_FSIZE, &old); }
};

} // namespace

// Only ram.dat or vlak.ini followed by a six-character suffix is removed. A ".bak" suffix, a
// five-character suffix, and another base name are all kept.
TEST_F(damagedfiles, ourstaletemporaryfilesgoatstart) {
    const struct {
        const char *name;
        bool removed;
    } cases[] = {{"ram.dat.Ab12Cd", true},
                 {"vlak.ini.xYz789", true},
                 {"ram.dat.bak", false},
                 {"vlak.ini.Ab12C", false},
                 {"sounds.dat.Ab12Cd", false}};
    // The files are written before the start, so the cleanup at start finds them.
    for (const auto &c : cases)
        writefile(c.name, "half");
    start();
    for (const auto &c : cases)
        EXPECT_EQ(QFile::exists(path(c.name)), !c.removed) << c.name;
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(damagedfiles, asettingsfilethatcannotbereadistoldonceandneveroverwritten) {
    ASSERT_EQ(::mkfifo(path("vlak.ini").toLocal8Bit().constData(), 0644), 0);
    // start still returns, so the pipe was never opened for a blocking read.
    application &a = start(); // would block for ever on a plain open of the pipe
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("vlak.ini nelze přečíst: it is a named pipe (FIFO), not a "
                                     "file. Zůstává beze změny; program použije výchozí "
                                     "nastavení"))
        << messages[0].toStdString();
    // Defaults are in force: language base 1000, with sounds on.
    EXPECT_EQ(a.lang.languagebase, 1000);
    EXPECT_TRUE(a.sounds.zumirasounds);
    // Each of these steps changes a setting. The message count staying at 1 shows that the
    // unreadable file is reported once and that no write to it is attempted or reported.
    okinsoundsdialog(a, true);
    a.form1->usesapi5submenu->trigger();
    a.form1->usesapi5submenu->trigger();
    EXPECT_EQ(messages.size(), 1) << "told once";
    EXPECT_FALSE(a.sounds.zumirasounds) << "the choice holds for the session";
    EXPECT_TRUE(isfifo("vlak.ini"));
}

TEST_F(damagedfiles, asettingswritethatfailsatthefirststartistoldandtherungoeson) {
    writefile("vlak.ini", "[voice]\nvoiceallowed=1\n");
    application &a = start();
    int runs = 0;
    // The program only counts runs, so only the storing of settings can fail.
    a.programentry = [&](zumcommands &) { ++runs; };
    {
        // The limit is lifted at the end of this block, before any check and before the rest of
        // the test.
        writesfail full;
        a.form1->Startsubmenu->trigger(); // stores the voice settings before the program runs
        // The second run stores again, and its failure must not add a second message.
        a.form1->Startsubmenu->trigger();
        okinsoundsdialog(a, false);
    }
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(rows()[1], QStringLiteral("hotovo").leftJustified(80));
    ASSERT_EQ(messages.size(), 1) << "told once";
    EXPECT_TRUE(messages[0].contains(
        "vlak.ini nelze zapsat: the file would be larger than the system allows. "
        "Změny provedené nyní platí, dokud program neskončí"))
        << messages[0].toStdString();
    // The failed write leaves the original bytes in place, neither truncated nor replaced.
    EXPECT_EQ(readfile("vlak.ini"), QByteArray("[voice]\nvoiceallowed=1\n"));
    // No temporary file of the kind that the start-up cleanup removes is left behind.
    EXPECT_EQ(QDir(folder.path()).entryList({"vlak.ini.*"}, QDir::Files), QStringList{});
}

TEST_F(damagedfiles, amemoryimagethatisapipeistoldandleftalone) {
    ASSERT_EQ(::mkfifo(path("ram.dat").toLocal8Bit().constData(), 0644), 0);
    application &a = start();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("ram.dat nelze přečíst: it is a named pipe (FIFO), not a "
                                     "file. Zůstává beze změny"))
        << messages[0].toStdString();
    // Showing and closing the window is the path that would save the memory image.
    a.form1->show();
    a.form1->close();
    EXPECT_EQ(messages.size(), 1) << "no second message at exit";
    EXPECT_TRUE(isfifo("ram.dat"));
}

// A folder in place of the sound file ends the process with code 1 and one message.
TEST_F(damagedfiles, asoundfilethatisafolderissaidtobeone) {
    // The ASSERT requires that a regular sounds.dat existed before it is replaced by the folder.
    ASSERT_TRUE(QFile::remove(path("sounds.dat")));
    ASSERT_TRUE(QDir(folder.path()).mkdir("sounds.dat"));
    struct ended {
        int code;
    };
    // Throwing in place of ending the process lets the test catch the end code as start unwinds.
    processend::sethandler([](int code) { throw ended{code}; });
    int code = -1;
    try {
        start();
    } catch (const ended &e) {
        code = e.code;
    }
    // The handler is cleared before the checks, so a failing expectation cannot leave it set for
    // later tests.
    processend::sethandler(nullptr);
    EXPECT_EQ(code, 1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Zvukový soubor sounds.dat nelze přečíst: it is a folder, not a file.");
}

TEST_F(damagedfiles, faultytablesaretoldintheinterfacelanguagewiththeirfileandline) {
    QByteArray prefixes = "[prefixes]\r\n";
    for (int i = 0; i < 11; ++i)
        prefixes += "#p" + QByteArray::number(i) + "=1\r\n";
    const struct {
        const char *language;
        const char *keynames;
        QStringList told;
    } cases[] = {
        {"1000",
         "czech.eky",
         {QStringLiteral("Tabulka Braillova písma czech.ebt, řádek 12: oddíl smí mít nejvýše 10 "
                         "předznaků a tento jich má víc; tabulka se nepoužije"),
          QStringLiteral("Soubor názvů kláves czech.eky, řádek 2: „x7“ není celé číslo")}},
        {"2000",
         "english.eky",
         {QStringLiteral("Braille table czech.ebt, line 12: more than the 10 prefixes a section "
                         "may hold; the table is not used"),
          QStringLiteral("Key names english.eky, line 2: \"x7\" is not a whole number")}},
        {"3000",
         "slovak.eky",
         {QStringLiteral("Tabuľka Braillovho písma czech.ebt, riadok 12: sekcia smie mať najviac "
                         "10 predznakov a táto ich má viac; tabuľka sa nepoužije"),
          QStringLiteral("Súbor názvov klávesov slovak.eky, riadok 2: „x7“ nie je celé číslo")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        // Each language gets a fresh application and an empty message list, so the messages of one
        // case cannot count in the next.
        app.reset();
        messages.clear();
        writefile("vlak.ini", QByteArray("[environment]\nlanguage=") + c.language + "\n");
        writefile("czech.ebt", prefixes);
        writefile(c.keynames, "32=space\r\nx7=seven\r\n");
        application &a = start();
        EXPECT_EQ(messages, c.told);
        // A prefix count of 0 shows that the table was dropped whole, not loaded up to its tenth
        // prefix.
        EXPECT_EQ(a.keyboard.table.brlprefixcount, 0) << "the faulty table is not used";
        EXPECT_EQ(a.speech.echokeys[0].text, "space") << "the lines before the fault are kept";
    }
}
