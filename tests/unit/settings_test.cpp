/*
 * Checks `profile::inifile` and the settings and language code built on it. The INI file matches
 * section and key names without regard to case and keeps lines it does not understand. It parses
 * integers strictly and reports a file it cannot read or write once, through `onfault`. After that
 * fault the session goes on with its values in memory. A batch gathers writes and stores them in
 * one replacement, or drops them if an exception leaves its scope. `settings` binds four variables
 * by reference and fills them from the file, using callbacks for the first-start choice and the
 * screen-reader question.
 */
#include "platform/profile/inifile.h"
#include "shell/language.h"
#include "shell/settings.h"

#include "tests/unit/filefaults.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// The starting values differ from some of the defaults, so a test can tell whether `readsettings`
// overwrote a field; `voiceallowed` starts false but is expected to end true.
struct values {
    bool voiceallowed = false, zumirasounds = true, braillemode = false;
    int sndvolume = 0;
    // `settingvalues` receives references, so `settings` reads into and writes from this struct's
    // fields directly.
    settingvalues refs() { return {voiceallowed, zumirasounds, sndvolume, braillemode}; }
};

} // namespace

using namespace filefaults;

TEST(inifile, namesmatchwithoutcaseandkeepthecasefirstwritten) {
    QTemporaryDir dir;
    profile::inifile ini(dir.filePath("vlak.ini").toStdString());
    // The first write fixes the spelling on disk, "[Voice]" and "SAPI5". The later write in upper
    // case changes that same entry instead of adding one.
    ini.writeint("Voice", "SAPI5", 1);
    ini.writestring("voice", "Person", "Slovak");
    ini.writeint("VOICE", "sapi5", 0);
    EXPECT_EQ(ini.readint("voice", "Sapi5", 7), 0);
    EXPECT_EQ(ini.readstring("VOICE", "person"), "Slovak");
    EXPECT_EQ(readall(ini.path()), "[Voice]\nSAPI5=0\nPerson=Slovak\n");
}

TEST(inifile, unknownlinesarekeptandnewsectionsappended) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("vlak.ini").toStdString();
    // CRLF line endings, a comment, a line with no '=' and a blank line inside a section all have
    // to survive a rewrite.
    writeall(path,
             "; note\r\n[sounds]\r\ngarbage line\r\nsndvolume = -300\r\n\r\n[other]\r\nx=1\r\n");
    profile::inifile ini(path);
    // Spaces around '=' are accepted when reading, and the line is written back exactly as it was.
    EXPECT_EQ(ini.readint("Sounds", "SndVolume", 0), -300);
    ini.writeint("sounds", "zumirasounds", 0);
    ini.writeint("keyboard", "braillekeys", 1);
    // The new key goes at the end of its section, before the blank line. The new section is
    // appended after a blank line, and the line endings become LF.
    EXPECT_EQ(readall(path), "; note\n[sounds]\ngarbage line\nsndvolume = -300\nzumirasounds=0\n\n"
                             "[other]\nx=1\n\n[keyboard]\nbraillekeys=1\n");
}

// Only whole decimal integers in int range are accepted. Surrounding spaces and a leading '+' are
// allowed; "99999999999" overflows and gives no value.
TEST(inifile, integersarestrict) {
    const struct {
        const char *text;
        std::optional<int> value;
    } cases[] = {{"12", 12},    {" -40 ", -40}, {"+3", 3},   {"yes", {}},
                 {"12abc", {}}, {"", {}},       {"1.5", {}}, {"99999999999", {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(profile::parseint(c.text), c.value);
    }
}

TEST(inifile, afilethatcannotbereadisneveroverwrittenandtoldonce) {
    const struct {
        const char *name;
        std::function<void(const std::string &)> make;
        const char *told;
        bool asnobody; // root reads past permissions
    } cases[] = {
        {"a folder", makefolder, "it is a folder, not a file", false},
        {"a named pipe", makefifo, "it is a named pipe (FIFO), not a file", false},
        {"far too large",
         [](auto &p) { writeall(p, std::string(profile::inifile::maxsize + 1, ';')); },
         "more than the", false},
        {"no read permission",
         [](auto &p) {
             writeall(p, "[sounds]\nsndvolume=-300\n");
             ::chmod(p.c_str(), 0200);
         },
         "permission denied", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        openfolder(dir);
        const std::string path = dir.filePath("vlak.ini").toStdString();
        c.make(path);
        // The mode is kept so the test can check that the file was never replaced or re-created.
        const mode_t before = modeof(path);
        const auto check = [&] {
            profile::inifile ini(path);
            std::vector<std::string> told;
            ini.onfault = [&](const usertext::message &m) { told.push_back(usertext::english(m)); };
            // `exists` is still true, yet the read gives the default 7, because the file's
            // contents were never accepted.
            bool ok = ini.exists() && ini.readint("sounds", "sndvolume", 7) == 7;
            // Neither this write nor the batch below may touch the file; they only change the
            // values held in memory.
            ini.writeint("sounds", "sndvolume", -500);
            {
                profile::inifile::batch command(ini);
                ini.writeint("voice", "voiceallowed", 0);
            }
            // The session goes on with what it chose, in memory.
            ok = ok && ini.readint("sounds", "sndvolume", 7) == -500 &&
                 ini.readint("voice", "voiceallowed", 7) == 0 && ini.detached();
            // Exactly one message across the read and all the writes, and it must name both the
            // path and the reason.
            return ok && told.size() == 1 && told[0].find(path) != std::string::npos &&
                   told[0].find(c.told) != std::string::npos;
        };
        EXPECT_TRUE(c.asnobody ? asuser(check) : check());
        EXPECT_EQ(modeof(path), before);
        // Besides the unchanged file, no temporary or backup file may appear in the folder.
        EXPECT_EQ(names(dir), QStringList{"vlak.ini"}) << "nothing written beside it";
        if (c.asnobody) {
            ::chmod(path.c_str(), 0600);
            EXPECT_EQ(readall(path), "[sounds]\nsndvolume=-300\n");
        }
    }
}

TEST(inifile, awritethatfailsistoldonceandthesessiongoeson) {
    const struct {
        const char *name;
        std::function<void(const std::string &)> make;
        const char *told;
        bool asnobody;
    } cases[] = {
        {"a read-only file",
         [](auto &p) {
             writeall(p, "[voice]\nvoiceallowed=1\n");
             ::chmod(p.c_str(), 0444);
         },
         "permission denied", true},
        {"a read-only folder",
         [](auto &p) {
             writeall(p, "[voice]\nvoiceallowed=1\n");
             ::chmod(p.substr(0, p.rfind('/')).c_str(), 0555);
         },
         "permission denied", true},
        {"a folder that does not exist", [](auto &) {}, "the folder does not exist", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        openfolder(dir);
        std::string path = dir.filePath("vlak.ini").toStdString();
        // Only the missing-folder case points at the path "gone/vlak.ini", whose parent folder
        // does not exist.
        if (!c.asnobody)
            path = dir.filePath("gone/vlak.ini").toStdString();
        c.make(path);
        const auto check = [&] {
            profile::inifile ini(path);
            std::vector<std::string> told;
            ini.onfault = [&](const usertext::message &m) { told.push_back(usertext::english(m)); };
            // The first failing write is reported. The second is not reported again, yet both
            // values can still be read back.
            ini.writeint("Voice", "SAPI5", 1);
            ini.writeint("sounds", "zumirasounds", 0);
            return told.size() == 1 && told[0].find(c.told) != std::string::npos &&
                   ini.readint("voice", "sapi5", 7) == 1 &&
                   ini.readint("sounds", "zumirasounds", 7) == 0;
        };
        EXPECT_TRUE(c.asnobody ? asuser(check) : check());
        ::chmod(dir.path().toLocal8Bit().constData(), 0777);
        if (c.asnobody) {
            // The refused writes left the original contents in place.
            EXPECT_EQ(readall(path), "[voice]\nvoiceallowed=1\n");
            EXPECT_EQ(names(dir), QStringList{"vlak.ini"});
        }
    }
}

TEST(inifile, abatchstoresallitswritesinonereplacement) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("vlak.ini").toStdString();
    writeall(path, "[voice]\nvoiceallowed=1\n");
    profile::inifile ini(path);
    {
        profile::inifile::batch command(ini);
        ini.writeint("voice", "voiceallowed", 0);
        {
            // Closing the inner batch stores nothing; only the outermost batch writes the file.
            profile::inifile::batch inner(ini);
            ini.writeint("sounds", "zumirasounds", 0);
        }
        // Reads during a batch see its pending values, while the file on disk is still as it was.
        EXPECT_EQ(ini.readint("sounds", "zumirasounds", 7), 0) << "reads see the batch";
        EXPECT_EQ(readall(path), "[voice]\nvoiceallowed=1\n") << "nothing stored yet";
        // Someone else's change made meanwhile is kept.
        writeall(path, "[voice]\nvoiceallowed=1\n[other]\nx=1\n");
        // This write lands after the outside change but still belongs to the open batch.
        ini.writeint("sounds", "sndvolume", -100);
    }
    // The pending writes are applied to the file as it stands when the batch ends. The outside
    // section [other] stays, and [sounds] is appended after it.
    EXPECT_EQ(readall(path), "[voice]\nvoiceallowed=0\n[other]\nx=1\n\n[sounds]\n"
                             "zumirasounds=0\nsndvolume=-100\n");
}

TEST(inifile, abatchleftbyanexceptionstoresnothing) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("vlak.ini").toStdString();
    writeall(path, "[voice]\nvoiceallowed=1\n");
    profile::inifile ini(path);
    try {
        // The batch is destroyed while the exception unwinds, so its pending writes are discarded
        // in memory as well as on disk.
        profile::inifile::batch command(ini);
        ini.writeint("voice", "voiceallowed", 0);
        throw std::runtime_error("the command failed half-way");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(readall(path), "[voice]\nvoiceallowed=1\n");
    EXPECT_EQ(ini.readint("voice", "voiceallowed", 7), 1);
    // After the dropped batch, a flush has nothing to store and the file stays unchanged.
    ini.flush(); // nothing pending
    EXPECT_EQ(readall(path), "[voice]\nvoiceallowed=1\n");
}

TEST(settings, anunreadablefilegivesthedefaultsandisnotoverwritten) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("vlak.ini").toStdString();
    // A named pipe where the file should be makes the file unreadable.
    makefifo(path);
    profile::inifile ini(path);
    int told = 0;
    ini.onfault = [&](const usertext::message &) { ++told; };
    values v;
    v.voiceallowed = false;
    settings s(ini, v.refs());
    // The callback answers false, yet `voiceallowed` ends true, so an unreadable file does not
    // count as a first start.
    EXPECT_FALSE(s.readsettings([] { return false; }));
    EXPECT_TRUE(v.voiceallowed) << "the default, not the first start's choice";
    EXPECT_EQ(v.sndvolume, 0);
    s.writesettings();
    // Reading and then writing the settings gives a single report.
    EXPECT_EQ(told, 1);
    // The pipe is still a pipe: nothing replaced it.
    EXPECT_TRUE(S_ISFIFO(modeof(path)));
}

TEST(settings, afirststartthatcannotwritegoesontold) {
    QTemporaryDir dir;
    profile::inifile ini(dir.filePath("gone/vlak.ini").toStdString());
    int told = 0;
    ini.onfault = [&](const usertext::message &) { ++told; };
    values v;
    settings s(ini, v.refs());
    // The folder "gone" does not exist, so this first start cannot create its file. The values are
    // still set, and the one later write adds no second report.
    EXPECT_FALSE(s.readsettings([] { return true; }));
    EXPECT_TRUE(v.voiceallowed);
    s.writesettings();
    EXPECT_EQ(told, 1);
}

TEST(settings, firststartcreatesthefilewithvoiceallowedonly) {
    QTemporaryDir dir;
    profile::inifile ini(dir.filePath("vlak.ini").toStdString());
    values v;
    settings s(ini, v.refs());
    EXPECT_FALSE(s.readsettings([] { return true; }));
    EXPECT_TRUE(v.voiceallowed);
    EXPECT_TRUE(v.zumirasounds);
    EXPECT_EQ(v.sndvolume, 0);
    // A first start stores only the voice choice taken from the callback; the other keys keep
    // their defaults unwritten.
    EXPECT_EQ(readall(ini.path()), "[voice]\nvoiceallowed=1\n");
}

TEST(settings, badvaluesgivethedefaults) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("vlak.ini").toStdString();
    writeall(path, "[voice]\nvoiceallowed=yes\nSAPI5=1\n[sounds]\nzumirasounds=0\nsndvolume=loud\n"
                   "[keyboard]\nbraillekeys=2\n\x01\x02 binary junk\n[keyboard]\nbraillekeys=0\n");
    profile::inifile ini(path);
    values v;
    settings s(ini, v.refs());
    // The return value is true here because the file holds SAPI5=1.
    EXPECT_TRUE(s.readsettings([] { return false; }));
    // "yes" is not an integer, so the default true applies.
    EXPECT_TRUE(v.voiceallowed);
    EXPECT_FALSE(v.zumirasounds);
    EXPECT_EQ(v.sndvolume, 0);
    // braillekeys=2 is refused, and the value 0 in the second [keyboard] section, after a binary
    // line, does not win: braillemode ends true.
    EXPECT_TRUE(v.braillemode);
}

TEST(settings, volumeisheldwithinthescale) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("vlak.ini").toStdString();
    // The scale runs from -10000 to 0. For example, -150 is kept, 500 is held at 0 and -20000 at
    // -10000.
    for (auto [stored, read] : {std::pair{"-150", -150}, {"500", 0}, {"-20000", -10000}}) {
        writeall(path, std::string("[sounds]\nsndvolume=") + stored + "\n");
        profile::inifile ini(path);
        values v;
        settings(ini, v.refs()).readsettings([] { return false; });
        EXPECT_EQ(v.sndvolume, read) << stored;
    }
}

TEST(settings, writesettingswritesthefourkeysinorder) {
    QTemporaryDir dir;
    profile::inifile ini(dir.filePath("vlak.ini").toStdString());
    values v;
    v.voiceallowed = true;
    v.zumirasounds = false;
    v.sndvolume = -1200;
    v.braillemode = true;
    settings(ini, v.refs()).writesettings();
    // The sections come in a fixed order, voice, sounds, keyboard, with a blank line between them.
    // Booleans are written as 1 or 0.
    EXPECT_EQ(readall(ini.path()), "[voice]\nvoiceallowed=1\n\n[sounds]\nzumirasounds=0\n"
                                   "sndvolume=-1200\n\n[keyboard]\nbraillekeys=1\n");
}

TEST(language, readandwritten) {
    QTemporaryDir dir;
    profile::inifile ini(dir.filePath("vlak.ini").toStdString());
    language lang(ini);
    lang.readlanguage();
    // With no file yet, the base is 1000.
    EXPECT_EQ(lang.languagebase, 1000);
    lang.languagebase = 2000;
    lang.writelanguage();
    language again(ini);
    again.readlanguage();
    EXPECT_EQ(again.languagebase, 2000);
    // With base 2000 stored, text 25 is expected to read "ready".
    EXPECT_EQ(again.text(25), "ready");
}

// Until a tick is stored, the system voice follows the screen reader; a stored tick wins, and
// the default is never written. The screen reader is asked only when nothing is stored.
TEST(settings, thesystemvoicefollowsthescreenreaderuntilatickisstored) {
    // `reader` is the screen-reader callback's answer, `ticked` the expected return value of
    // `readsettings`, and `asked` whether that callback should run.
    struct scenario {
        const char *file; // nullptr: the first start
        bool reader, ticked, asked;
    };
    // With no SAPI5 key the reader is asked and its answer becomes the tick. A stored SAPI5 value
    // wins, and the reader is not asked.
    for (const scenario &c : {scenario{nullptr, true, true, true},
                              {nullptr, false, false, true},
                              {"[voice]\nvoiceallowed=1\n", true, true, true},
                              {"[voice]\nvoiceallowed=1\n", false, false, true},
                              {"[Voice]\nSAPI5=0\n", true, false, false},
                              {"[Voice]\nSAPI5=1\n", false, true, false}}) {
        QTemporaryDir dir;
        const std::string path = dir.filePath("vlak.ini").toStdString();
        if (c.file)
            writeall(path, c.file);
        profile::inifile ini(path);
        values v;
        bool asked = false;
        const bool ticked = settings(ini, v.refs())
                                .readsettings([] { return true; },
                                              [&] {
                                                  asked = true;
                                                  return c.reader;
                                              });
        const std::string label = std::string(c.file ? c.file : "first start") +
                                  (c.reader ? " with a screen reader" : " without one");
        EXPECT_EQ(ticked, c.ticked) << label;
        EXPECT_EQ(asked, c.asked) << label;
        // The key is present only when the file already held it, so the followed default is never
        // written.
        EXPECT_EQ(ini.readstring("Voice", "SAPI5").has_value(), c.file && !c.asked) << label;
    }
}
