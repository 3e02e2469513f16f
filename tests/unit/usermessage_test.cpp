/*
 * Checks that faults raised by the runtime's readers reach the user as text in the interface
 * language picked by a numeric base: 1000 gives Czech, 2000 English and 3000 Slovak, and any other
 * base reads as Czech. The readers covered are device memory, sound files, VAL, braille and
 * key-echo tables, and the settings file. A helper builds a language over a throwaway settings
 * file, runs an action that throws, and returns what language::tell makes of the caught exception.
 * A second helper writes a faulty table in a temporary folder, makes that folder current for the
 * read, and afterwards puts the previous folder back. The last tests check the catalog itself:
 * each message id has a filled-in text for every base, and lookups outside the catalog read as
 * Czech.
 */
#include "braille/tableload.h"
#include "platform/audio/soundfile.h"
#include "platform/codepage/cp1250.h"
#include "platform/profile/inifile.h"
#include "runtime/devicememory.h"
#include "runtime/runerror.h"
#include "runtime/values.h"
#include "shell/language.h"
#include "shell/resourcelocalizer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <climits>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The error a real reader raises, caught as the shell catches it.
std::string toldin(int base, const std::function<void()> &fails) {
    // The settings file sits in a folder of its own that is removed when the helper returns, so no
    // real settings file is read or written.
    QTemporaryDir dir;
    profile::inifile ini(dir.filePath("vlak.ini").toStdString());
    language lang(ini);
    // This is set after construction, so it overrides whatever language the settings file gave;
    // the value may be any int, not only a catalog base.
    lang.languagebase = base;
    try {
        // Catching std::exception covers runerror and every other standard exception; the "not
        // ours" case relies on the second kind.
        fails();
    } catch (const std::exception &e) {
        // A plain std::runtime_error comes back with its own what() text, as the "plain words"
        // case expects.
        return lang.tell(e);
    }
    // An action that does not throw ends here, and since no expected message equals this text, the
    // test then fails visibly.
    return "no error";
}

} // namespace

// Each message in the three languages, and in Czech for a language the catalog does not have.
TEST(usermessage, toldintheinterfacelanguage) {
    // 70000.5 is past the last address, 65535; the message shows 70000, so the fraction is dropped
    // before the address is reported.
    const auto peek = [] { devicememory().peek(70000.5); };
    // Only four bytes are given, and the expected text calls them a wrong magic; the name passed
    // to parse is echoed at the start of the message.
    const auto sound = [] { audio::soundfile::parse({'R', 'I', 'F', 'F'}, "sounds.dat"); };
    const auto shortsound = [] {
        // The file is encoded by the same module, so it is valid everywhere except for the byte
        // cut off below.
        auto bytes = audio::soundfile::encode({{"beep", 8000, {1, 2, 3}}});
        // Dropping the last byte makes the final read short by one: 6 bytes needed at offset 29
        // means the full encoding is 35 bytes, and after the cut only 5 are left.
        bytes.pop_back();
        audio::soundfile::parse(bytes, "sounds.dat");
    };
    // "%G" opens like a hexadecimal number, but G is not a hex digit; the message shows the text
    // as '$G', so the percent sign is displayed as a dollar sign.
    const auto val = [] { valstr("%G"); };
    // The catalog has no message for this exception, so its own text passes through unchanged.
    const auto plain = [] { throw std::runtime_error("plain words"); };
    const struct {
        const char *what;
        std::function<void()> fails;
        int base;
        const char *told;
    } cases[] = {
        {"peek", peek, 1000, "Adresa pro PEEK je mimo rozsah: 70000"},
        {"peek", peek, 2000, "PEEK address out of range: 70000"},
        {"peek", peek, 3000, "Adresa pre PEEK je mimo rozsahu: 70000"},
        {"sound file", sound, 1000, "sounds.dat: není zvukový soubor (chybná značka na začátku)"},
        {"sound file", sound, 2000, "sounds.dat: not a sound file (wrong magic)"},
        {"sound file", sound, 3000, "sounds.dat: nie je zvukový súbor (chybná značka na začiatku)"},
        {"sound file", sound, 99999, "sounds.dat: není zvukový soubor (chybná značka na začátku)"},
        {"short sound file", shortsound, 3000,
         "sounds.dat: súbor je skrátený vo zvuku 1 z 1: na pozícii 29 chýbajú údaje (potrebných "
         "bajtov: 6, zostáva: 5)"},
        {"short sound file", shortsound, 2000,
         "sounds.dat: truncated in wave 1 of 1: 6 bytes needed at offset 29, only 5 left"},
        {"VAL", val, 1000, "'$G' není platné celé číslo"},
        {"VAL", val, 3000, "'$G' nie je platné celé číslo"},
        {"VAL", val, 0, "'$G' není platné celé číslo"},
        {"VAL", val, INT_MAX, "'$G' není platné celé číslo"},
        {"not ours", plain, 3000, "plain words"},
    };
    // SCOPED_TRACE names the case and the base, so a failure points to the exact row among the
    // fourteen.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.what) + " in " + std::to_string(c.base));
        EXPECT_EQ(toldin(c.base, c.fails), c.told);
    }
}

namespace {

// A faulty braille table or key-echo file, read by the file's reader under its bare name from the
// current folder, as the application reads it; a null text makes the name a folder.
std::function<void()> readtable(const char *name, const char *text) {
    // The lambda copies only the two pointers, so the strings must outlive it; here they are
    // literals, or std::string locals that live until the test ends.
    return [name, text] {
        // Each call gets a fresh folder, so no file from an earlier call is left for the reader to
        // find.
        QTemporaryDir dir;
        // The guard puts the previous folder back when the lambda leaves, including an early
        // return from ASSERT_TRUE or a throw from the loader. It is declared after dir, so it is
        // destroyed first and the current folder is restored before the temporary folder is
        // removed.
        struct infolder {
            // Member initializers run before the constructor body, so this records the current
            // folder before the switch.
            QString before = QDir::currentPath();
            explicit infolder(const QString &folder) { QDir::setCurrent(folder); }
            ~infolder() { QDir::setCurrent(before); }
        } here(dir.path());
        // With no text, a folder takes the name, so the reader finds something under that name but
        // cannot read it; the expected message is "cannot be read".
        if (text) {
            QFile file(name);
            // A failed ASSERT_TRUE returns from the void lambda before any loader runs, so toldin
            // reports "no error" and the comparison fails.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // QFile closes and flushes when it goes out of scope at the end of this block, before
            // the loader opens the file by name.
            file.write(text);
        } else {
            ASSERT_TRUE(QDir().mkdir(name));
        }
        brailletable braille;
        echokeytable echo{};
        // The extension chooses the reader: ".ebt" goes to the braille loader, and any other name
        // goes to the key-echo loader.
        if (QByteArray(name).endsWith(".ebt"))
            loadbrailletablefile(name, braille);
        else
            loadechotablefile(name, echo);
    };
}

} // namespace

TEST(usermessage, afaultytableistoldwithitsfileandlineintheinterfacelanguage) {
    std::string prefixes = "[prefixes]\r\n";
    for (int i = 0; i < 11; ++i)
        prefixes += "#p" + std::to_string(i) + "=1\r\n";
    std::string characters = "[characters]\r\n";
    for (int i = 0; i < 255; ++i)
        characters += "c=1\r\n";
    const auto manyprefixes = readtable("czech.ebt", prefixes.c_str());
    const auto manycharacters = readtable("czech.ebt", characters.c_str());
    const auto brailledir = readtable("czech.ebt", nullptr);
    const auto notnumber = readtable("slovak.eky", "32=medzera\r\n\r\n6.5=a\r\n");
    const auto echodir = readtable("english.eky", nullptr);
    const auto noequals = readtable("czech.eky", "32=mezera\r\n65\r\n");
    const struct {
        const char *what;
        std::function<void()> fails;
        int base;
        const char *told;
    } cases[] = {
        {"prefixes", manyprefixes, 1000,
         "Tabulka Braillova písma czech.ebt, řádek 12: oddíl smí mít nejvýše 10 předznaků a tento "
         "jich má víc; tabulka se nepoužije"},
        {"prefixes", manyprefixes, 2000,
         "Braille table czech.ebt, line 12: more than the 10 prefixes a section may hold; the "
         "table is not used"},
        {"prefixes", manyprefixes, 3000,
         "Tabuľka Braillovho písma czech.ebt, riadok 12: sekcia smie mať najviac 10 predznakov a "
         "táto ich má viac; tabuľka sa nepoužije"},
        {"characters", manycharacters, 1000,
         "Tabulka Braillova písma czech.ebt, řádek 256: tabulka smí mít nejvýše 254 znaků a tato "
         "jich má víc; nepoužije se"},
        {"characters", manycharacters, 2000,
         "Braille table czech.ebt, line 256: more than the 254 character entries a table may "
         "hold; the table is not used"},
        {"characters", manycharacters, 3000,
         "Tabuľka Braillovho písma czech.ebt, riadok 256: tabuľka smie mať najviac 254 znakov a "
         "táto ich má viac; nepoužije sa"},
        {"braille folder", brailledir, 1000, "Tabulka Braillova písma czech.ebt: nelze přečíst"},
        {"braille folder", brailledir, 2000, "Braille table czech.ebt: cannot be read"},
        {"braille folder", brailledir, 3000,
         "Tabuľka Braillovho písma czech.ebt: nie je možné prečítať"},
        {"code", notnumber, 1000, "Soubor názvů kláves slovak.eky, řádek 3: „6.5“ není celé číslo"},
        {"code", notnumber, 2000, "Key names slovak.eky, line 3: \"6.5\" is not a whole number"},
        {"code", notnumber, 3000,
         "Súbor názvov klávesov slovak.eky, riadok 3: „6.5“ nie je celé číslo"},
        {"no =", noequals, 1000,
         "Soubor názvů kláves czech.eky, řádek 2: v „65“ chybí „=“ mezi kódem a názvem"},
        {"no =", noequals, 2000,
         "Key names czech.eky, line 2: \"65\" has no \"=\" between the code and the name"},
        {"no =", noequals, 3000,
         "Súbor názvov klávesov czech.eky, riadok 2: v „65“ chýba „=“ medzi kódom a názvom"},
        {"key names folder", echodir, 1000, "Soubor názvů kláves english.eky: nelze přečíst"},
        {"key names folder", echodir, 2000, "Key names english.eky: cannot be read"},
        {"key names folder", echodir, 3000,
         "Súbor názvov klávesov english.eky: nie je možné prečítať"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.what) + " in " + std::to_string(c.base));
        EXPECT_EQ(toldin(c.base, c.fails), c.told);
    }
}

TEST(usermessage, asettingsfilethatcannotbewrittenistoldinslovak) {
    // The folder does not exist, so any write to this file fails.
    profile::inifile ini("/nonexistent/folder/vlak.ini");
    std::string told;
    // onfault receives the message rather than an exception, and here it is rendered with base
    // 3000.
    ini.onfault = [&](const usertext::message &m) { told = usertext::text(m, 3000); };
    // Any write triggers the fault; the value written does not matter.
    ini.writeint("sounds", "sndvolume", 0);
    // rfind with position 0 only matches at the start, so this checks a prefix and leaves the
    // system's reason after the colon unchecked.
    EXPECT_EQ(told.rfind("Súbor nastavení /nonexistent/folder/vlak.ini nie je možné zapísať: ", 0),
              0u)
        << told;
}

// Every message has a text in each language, and every place in it is filled.
TEST(usermessage, everymessagehasthreetexts) {
    // Ids run from 1 up to the one before count; id 0 is left out.
    for (int i = 1; i < int(usertext::id::count); ++i) {
        // Seven arguments cover every placeholder up to the seventh, so a '{' still in the text
        // means a placeholder was not filled.
        const usertext::message m{usertext::id(i), {"1", "2", "3", "4", "5", "6", "7"}};
        for (int base : {1000, 2000, 3000}) {
            const std::string text = usertext::text(m, base);
            SCOPED_TRACE(text);
            EXPECT_FALSE(text.empty());
            EXPECT_EQ(text.find('{'), std::string::npos);
        }
        // Only Czech and English are required to differ, which catches a text left untranslated.
        EXPECT_NE(usertext::text(m, 1000), usertext::text(m, 2000)) << i;
    }
}

// The settings file may hold any number as the language: every lookup is then Czech, the
// default, so no menu or title is left without text, and no base overflows.
TEST(catalog, alanguageoutsidethecatalogreadsasczech) {
    QTemporaryDir dir;
    profile::inifile ini(dir.filePath("vlak.ini").toStdString());
    language lang(ini);
    // The bases include values past the catalog, zero, negatives, a value between two bases
    // (1500), and both int extremes.
    for (int base : {99999, 0, -1000, 4000, 1500, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(base);
        lang.languagebase = base;
        // text(1) comes back in cp1250 bytes, so it is converted to UTF-8 before being compared
        // with the literal.
        EXPECT_EQ(codepage::cp1250toutf8(lang.text(1)), "Překladač Zumira Basicu");
        EXPECT_EQ(lang.text(25), "hotovo");
        // For each of these bases the resource localizer itself answers with an empty string
        // rather than failing.
        EXPECT_EQ(TResourceLocalizer::getstring(base, 46), "");
    }
    // Czech and Slovak both say "hotovo", so only base 2000 tells the languages apart here.
    for (const auto &[base, ready] :
         {std::pair{1000, "hotovo"}, {2000, "ready"}, {3000, "hotovo"}}) {
        lang.languagebase = base;
        EXPECT_EQ(lang.text(25), ready);
    }
    lang.languagebase = 2000;
    // The '&' marks the menu accelerator letter, as Qt menu texts do.
    EXPECT_EQ(lang.text(3), "&Start");
    std::vector<std::pair<std::string, int>> list;
    TResourceLocalizer::getlanguages(list);
    // Three languages are listed, one for each base that the catalog holds.
    EXPECT_EQ(list.size(), 3u);
}
