/*
 * Holds the interface texts in three languages and looks them up by an id of base plus offset. The
 * thousands of the id choose the language and the remainder chooses the entry. getstring converts
 * each hit to Windows-1250 and returns an empty string for any id outside the table. getlanguages
 * relies on that empty result to stop, listing each base whose entry 0 names a language.
 */
#include "shell/resourcelocalizer.h"

#include "platform/codepage/cp1250.h"

#include <array>

namespace {

// The number of entries; getstring refuses any index at or above it, so an offset of 47 or more
// yields an empty string.
constexpr int textcount = 47;

// UTF-8 here; converted to Windows-1250 when a text is looked up.
struct entry {
    // The column for base 1000; english and slovak follow for 2000 and 3000, matching getstring's
    // language 1, 2 and 3.
    const char *czech;
    const char *english;
    const char *slovak;
};

// Row n answers offset n; entry 0 holds each language's own name, which getlanguages reads.
constexpr std::array<entry, textcount> catalog{{
    /*  0 */ {"Čeština", "English", "Slovenčina"},
    /*  1 */ {"Překladač Zumira Basicu", "Zumira Basic Interpreter", "Prekladač Zumira Basicu"},
    /*  2 */ {"&Program", "&Program", "&Program"},
    /*  3 */ {"&Spustit", "&Start", "&Spustiť"},
    /*  4 */ {"Na&stavení", "&Settings", "Na&stavenia"},
    /*  5 */ {"Prostř&edí", "&Environment", "Prostr&edie"},
    /*  6 */
    {"Provedené změny se projeví až poté, co znovu spustíte program.",
     "Your changes will be applied after you restart the program.",
     "Vykonané zmeny sa prejavia až po najbližšom spustení programu."},
    /*  7 */ {"&Ok", "&OK", "&Ok"},
    /*  8 */ {"Zrušit", "Cancel", "Zrušiť"},
    /*  9 */ {"&jazyk", "&Language", "&jazyk"},
    /* 10 */ {"Nastavení prostředí", "environment settings", "Nastavenie prostredia"},
    /* 11 */ {"Nastavení hlasu", "Voice settings", "Nastavenie hlasu"},
    /* 12 */ {"&Hlasy", "&Voices", "&Hlasy"},
    /* 13 */ {"&Výška", "&Pitch", "&Výška"},
    /* 14 */ {"&Rychlost", "&Speed", "&Rýchlosť"},
    /* 15 */ {"Hla&sitost", "Vo&lume", "Hla&sitosť"},
    /* 16 */ {"Zvolit hl&as", "&Choose voice", "Zvoliť hl&as"},
    /* 17 */ {"Za&vřít", "&Close", "Za&vrieť"},
    /* 18 */
    {"Používání hlasu není povoleno. Povolit jej můžete v menu Nastavení/Zvuky.",
     "The voice is turned off. You can turn it on in the Sounds dialog, menu Settings",
     "Používanie hlasu nie je povolené. Povoliť ho môžete v menu Nastavenia/Zvuky."},
    /* 19 */ {"Hlas vybrán.", "Voice selected.", "Hlas vybratý."},
    /* 20 */ {"&Zvuky", "&Sounds", "&Zvuky"},
    /* 21 */ {"Nastavení zvuků", "Sounds settings", "Nastavenie zvukov"},
    /* 22 */ {"Povolit &hlas", "Use the &voice", "Povoliť &hlas"},
    /* 23 */ {"Vlož data", "Enter data", "Vlož data"},
    /* 24 */ {"czech", "english", "slovak"},
    /* 25 */ {"hotovo", "ready", "hotovo"},
    /* 26 */ {"Obrazovka", "Screen", "Obrazovka"},
    /* 27 */ {"Používat hlas SA&PI5", "Use SA&PI5 voice", "Používať hlas SA&PI5"},
    /* 28 */ {"H&lasitost zvuků", "Sound vo&lume", "H&lasitosť zvukov"},
    /* 29 */ {"prázdný řádek", "empty line", "prázdny riadok"},
    /* 30 */ {"konec obrazovky", "end of screen", "koniec obrazovky"},
    /* 31 */ {"řádek", "line", "riadok"},
    /* 32 */ {"sloupec", "column", "stĺpec"},
    /* 33 */ {"Kon&ec", "&Exit", "Koni&ec"},
    /* 34 */ {"Ná&pověda", "Hel&p", "&Pomoc"},
    /* 35 */ {"O progr&amu", "&About", "O progr&ame"},
    /* 36 */ {"O programu", "About", "O programe"},
    /* 37 */ {"verze", "version", "verzia"},
    /* 38 */ {"&Hlas", "&Voice", "&Hlas"},
    /* 39 */ {"Zvuky &Zumiry", "&Zumira sounds", "Zvuky &Zumiry"},
    /* 40 */
    {"Nelze povolit hlas. Žádné hlasy nejsou k dispozici.",
     "Can't allow voice, no voices are available",
     "Nie je možné povoliť hlas. Žiadne hlasy nie sú k dispozícii."},
    /* 41 */ {"Obrazovka je plná.", "The screen is full.", "Obrazovka je plná."},
    /* 42 */ {"Nelze nalézt soubor", "Can't find the file", "Nie je možné nájsť súbor"},
    /* 43 */
    {"Nelze nalézt hlas uvedený v ini souboru:", "Can't find the voice specified in the ini file:",
     "Nie je možné nájsť hlas, uvedený v ini súbore:"},
    /* 44 */ {"Prosím přepiš", "Please retype", "Prosím prepíš"},
    /* 45 */ {"U&končit program", "E&xit program", "U&končiť program"},
    /* 46 */ {"&Braillská klávesnice", "&Braille keyboard", "&Braillská klávesnica"},
}};

} // namespace

std::string TResourceLocalizer::getstring(int base, int offset) {
    // Any base from a settings file: the sum is taken wide, so it cannot overflow.
    const long long id = (long long)base + offset;
    // For example, base 2000 with offset 33 gives id 2033, language 2 (English) and index 33,
    // which is "&Exit".
    const long long language = id / 1000, index = id % 1000;
    // Any id below 1000, any id of 4000 or more, or any index past the table gives an empty string
    // rather than an out-of-range access.
    if (id < 0 || language < 1 || language > 3 || index >= textcount)
        return {};
    const entry &e = catalog[size_t(index)];
    // The stored UTF-8 is converted on every call; language::text passes this Windows-1250 result
    // on as it is.
    return codepage::utf8tocp1250(language == 1 ? e.czech : language == 2 ? e.english : e.slovak);
}

void TResourceLocalizer::getlanguages(std::vector<std::pair<std::string, int>> &list) {
    // Replaces any previous contents, so the list holds only the languages found here.
    list.clear();
    // Tries 1000, 2000 and 3000, then stops at 4000, whose empty name ends the loop, leaving three
    // names with their bases.
    for (int base = 1000;; base += 1000) {
        std::string name = getstring(base, 0);
        if (name.empty())
            break;
        list.emplace_back(std::move(name), base);
    }
}
