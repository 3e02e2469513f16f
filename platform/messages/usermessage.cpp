/*
 * Holds every text shown to the user, in Czech, English and Slovak, and renders a message in one
 * of these languages. A message names an id and carries its words. text looks up the row of that
 * id, picks the pattern for the requested language and copies it, putting word n in place of each
 * "{n}". Words are matched by number, not by position, so the patterns of one row may place them
 * in different orders, as the Czech and English sound-truncation texts do.
 */
#include "platform/messages/usermessage.h"

#include <array>

namespace usertext {
namespace {

// One row per id: the same message as a pattern in each of the three languages, each pattern
// filled from the same list of words.
struct entry {
    const char *czech;
    const char *english;
    const char *slovak;
};

// Rows stand in the order of the id enumerators, because text indexes this table by the id's
// value; the comment before each row names its enumerator. The size is id::count, so a table with
// more rows than that does not compile.
constexpr std::array<entry, std::size_t(id::count)> texts{{
    /* verbatim */ {"{1}", "{1}", "{1}"},
    /* cannotopen */
    {"Nelze otevřít {1}: {2}", "Cannot open {1}: {2}", "Nie je možné otvoriť {1}: {2}"},
    /* inputunavailable */
    {"Příkaz INPUT není v tomto sestavení k dispozici", "INPUT is not available in this build",
     "Príkaz INPUT nie je v tejto zostave k dispozícii"},
    /* notinteger */
    {"'{1}' není platné celé číslo", "'{1}' is not a valid integer value",
     "'{1}' nie je platné celé číslo"},
    /* returnwithoutgosub */ {"RETURN bez GOSUB", "RETURN without GOSUB", "RETURN bez GOSUB"},
    /* wavenotfound */
    {"Zvuk '{1}' nebyl nalezen", "Wave '{1}' not found", "Zvuk '{1}' sa nenašiel"},
    /* peekoutofrange */
    {"Adresa pro PEEK je mimo rozsah: {1}", "PEEK address out of range: {1}",
     "Adresa pre PEEK je mimo rozsahu: {1}"},
    /* memoryunreadable */
    {"Nelze přečíst obraz paměti {1}: {2}", "Cannot read the memory image {1}: {2}",
     "Nie je možné prečítať obraz pamäte {1}: {2}"},
    /* memoryleftalone */
    {"Obraz paměti {1} se při spuštění nepodařilo přečíst, proto zůstal beze změny.",
     "The memory image {1} could not be read at start, so it was left as it is.",
     "Obraz pamäte {1} sa pri spustení nepodarilo prečítať, preto zostal bez zmeny."},
    /* memoryunsaved */
    {"Nelze uložit obraz paměti {1}: {2}", "Cannot save the memory image {1}: {2}",
     "Nie je možné uložiť obraz pamäte {1}: {2}"},
    /* settingsunwritable */
    {"Nelze zapsat soubor nastavení {1}: {2}", "Cannot write the settings file {1}: {2}",
     "Nie je možné zapísať súbor nastavení {1}: {2}"},
    /* soundnotasoundfile */
    {"{1}: není zvukový soubor (chybná značka na začátku)", "{1}: not a sound file (wrong magic)",
     "{1}: nie je zvukový súbor (chybná značka na začiatku)"},
    /* soundtruncated */
    {"{1}: soubor je zkrácený: na pozici {3} chybí data (potřeba bajtů: {2}, zbývá: {4})",
     "{1}: truncated: {2} bytes needed at offset {3}, only {4} left",
     "{1}: súbor je skrátený: na pozícii {3} chýbajú údaje (potrebných bajtov: {2}, zostáva: {4})"},
    /* soundtruncatedwave */
    {"{1}: soubor je zkrácený ve zvuku {2} z {3}: na pozici {5} chybí data (potřeba bajtů: {4}, "
     "zbývá: {6})",
     "{1}: truncated in wave {2} of {3}: {4} bytes needed at offset {5}, only {6} left",
     "{1}: súbor je skrátený vo zvuku {2} z {3}: na pozícii {5} chýbajú údaje (potrebných "
     "bajtov: {4}, zostáva: {6})"},
    /* soundversion */
    {"{1}: verze {2} není podporována (očekává se {3})",
     "{1}: version {2} is not supported (expected {3})",
     "{1}: verzia {2} nie je podporovaná (očakáva sa {3})"},
    /* soundflags */
    {"{1}: neznámé příznaky v hlavičce", "{1}: unknown flags in the header",
     "{1}: neznáme príznaky v hlavičke"},
    /* soundcount */
    {"{1}: počet zvuků {2} není v rozsahu 1 až {3}", "{1}: wave count {2} is outside 1 to {3}",
     "{1}: počet zvukov {2} nie je v rozsahu 1 až {3}"},
    /* soundnamelength */
    {"{1}: zvuk {2} z {3}: délka názvu {4} není v rozsahu 1 až {5}",
     "{1}: wave {2} of {3}: name length {4} is outside 1 to {5}",
     "{1}: zvuk {2} z {3}: dĺžka názvu {4} nie je v rozsahu 1 až {5}"},
    /* soundnamechars */
    {"{1}: zvuk {2} z {3}: název obsahuje jiné znaky než písmena a číslice",
     "{1}: wave {2} of {3}: the name holds characters other than letters and digits",
     "{1}: zvuk {2} z {3}: názov obsahuje iné znaky ako písmená a číslice"},
    /* soundnametwice */
    {"{1}: zvuk {2} z {3} ('{4}'): název se vyskytuje dvakrát",
     "{1}: wave {2} of {3} ('{4}'): the name occurs twice",
     "{1}: zvuk {2} z {3} ('{4}'): názov sa vyskytuje dvakrát"},
    /* soundrate */
    {"{1}: zvuk {2} z {3} ('{4}'): vzorkovací kmitočet {5} není v rozsahu {6} až {7}",
     "{1}: wave {2} of {3} ('{4}'): rate {5} is outside {6} to {7}",
     "{1}: zvuk {2} z {3} ('{4}'): vzorkovacia frekvencia {5} nie je v rozsahu {6} až {7}"},
    /* soundlength */
    {"{1}: zvuk {2} z {3} ('{4}'): počet vzorků {5} není v rozsahu 1 až {6}",
     "{1}: wave {2} of {3} ('{4}'): length {5} samples is outside 1 to {6}",
     "{1}: zvuk {2} z {3} ('{4}'): počet vzoriek {5} nie je v rozsahu 1 až {6}"},
    /* soundextrabytes */
    {"{1}: za posledním zvukem následují nečekané bajty: {2}",
     "{1}: {2} unexpected bytes after the last wave",
     "{1}: za posledným zvukom nasledujú neočakávané bajty: {2}"},
    /* soundcannotopen */
    {"{1}: nelze otevřít: {2}", "{1}: cannot open: {2}", "{1}: nie je možné otvoriť: {2}"},
    /* soundtoolarge */
    {"{1}: velikost {2} bajtů je mnohem větší než u kteréhokoli zvukového souboru",
     "{1}: {2} bytes is far larger than any sound file",
     "{1}: veľkosť {2} bajtov je oveľa väčšia než pri akomkoľvek zvukovom súbore"},
    /* soundcannotread */
    {"{1}: nelze číst: {2}", "{1}: cannot read: {2}", "{1}: nie je možné čítať: {2}"},
    /* speechsucceeded */
    {"Operace se podařila.", "The operation succeeded.", "Operácia sa podarila."},
    /* speechnotimplemented */
    {"Hlasový modul tuto operaci neumí.", "The speech engine does not implement this operation.",
     "Hlasový modul túto operáciu nevie vykonať."},
    /* speechinvalidargument */
    {"Hlasový modul dostal neplatný parametr.", "The speech engine was given an invalid argument.",
     "Hlasový modul dostal neplatný parameter."},
    /* speechvoicenotinstalled */
    {"Zvolený hlas není nainstalován.", "The selected voice is not installed.",
     "Zvolený hlas nie je nainštalovaný."},
    /* speechsynthesisfailed */
    {"Syntéza řeči (espeak-ng) selhala nebo není nainstalována.",
     "The speech synthesiser (espeak-ng) failed or is not installed.",
     "Syntéza reči (espeak-ng) zlyhala alebo nie je nainštalovaná."},
    /* speechqueuefull */
    {"Hlasový modul má ve frontě příliš mnoho textu.",
     "The speech engine has too much text waiting.", "Hlasový modul má v rade príliš veľa textu."},
    /* speechnotregistered */
    {"Příjemce oznámení není u hlasového modulu zaregistrován.",
     "The notification sink is not registered with the speech engine.",
     "Príjemca oznámení nie je v hlasovom module zaregistrovaný."},
    /* speechfailed */
    {"Hlasový modul selhal.", "The speech engine failed.", "Hlasový modul zlyhal."},
    /* settingsunreadable */
    {"Soubor nastavení {1} nelze přečíst: {2}. Zůstává beze změny; program použije výchozí "
     "nastavení a změny provedené nyní platí, dokud neskončí.",
     "The settings file {1} cannot be read: {2}. It is left as it is; the program uses the "
     "default settings, and changes made now last until it ends.",
     "Súbor nastavení {1} nie je možné prečítať: {2}. Zostáva bez zmeny; program použije "
     "predvolené nastavenia a zmeny urobené teraz platia, kým neskončí."},
    /* settingsnotstored */
    {"Soubor nastavení {1} nelze zapsat: {2}. Změny provedené nyní platí, dokud program "
     "neskončí; uloženy nebudou.",
     "The settings file {1} cannot be written: {2}. Changes made now last until the program "
     "ends; they are not stored.",
     "Súbor nastavení {1} nie je možné zapísať: {2}. Zmeny urobené teraz platia, kým program "
     "neskončí; uložené nebudú."},
    /* memorynotread */
    {"Obraz paměti {1} nelze přečíst: {2}. Zůstává beze změny a paměť začíná prázdná.",
     "The memory image {1} cannot be read: {2}. It is left as it is, and the memory starts "
     "empty.",
     "Obraz pamäte {1} nie je možné prečítať: {2}. Zostáva bez zmeny a pamäť začína prázdna."},
    /* memorynotsaved */
    {"Obraz paměti {1} nelze uložit: {2}. Starý soubor zůstává.",
     "The memory image {1} cannot be saved: {2}. The old file is kept.",
     "Obraz pamäte {1} nie je možné uložiť: {2}. Starý súbor zostáva."},
    /* soundsnotread */
    {"Zvukový soubor {1} nelze přečíst: {2}.", "The sound file {1} cannot be read: {2}.",
     "Zvukový súbor {1} nie je možné prečítať: {2}."},
    /* brailletableunreadable */
    {"Tabulka Braillova písma {1}: nelze přečíst", "Braille table {1}: cannot be read",
     "Tabuľka Braillovho písma {1}: nie je možné prečítať"},
    /* brailletablelineunreadable */
    {"Tabulka Braillova písma {1}, řádek {2}: nelze přečíst",
     "Braille table {1}, line {2}: cannot be read",
     "Tabuľka Braillovho písma {1}, riadok {2}: nie je možné prečítať"},
    /* brailletabletoomanyprefixes */
    {"Tabulka Braillova písma {1}, řádek {2}: oddíl smí mít nejvýše {3} předznaků a tento jich "
     "má víc; tabulka se nepoužije",
     "Braille table {1}, line {2}: more than the {3} prefixes a section may hold; the table is "
     "not used",
     "Tabuľka Braillovho písma {1}, riadok {2}: sekcia smie mať najviac {3} predznakov a táto "
     "ich má viac; tabuľka sa nepoužije"},
    /* brailletabletoomanycharacters */
    {"Tabulka Braillova písma {1}, řádek {2}: tabulka smí mít nejvýše {3} znaků a tato jich má "
     "víc; nepoužije se",
     "Braille table {1}, line {2}: more than the {3} character entries a table may hold; the "
     "table is not used",
     "Tabuľka Braillovho písma {1}, riadok {2}: tabuľka smie mať najviac {3} znakov a táto ich "
     "má viac; nepoužije sa"},
    /* keynamesunreadable */
    {"Soubor názvů kláves {1}: nelze přečíst", "Key names {1}: cannot be read",
     "Súbor názvov klávesov {1}: nie je možné prečítať"},
    /* keynameslineunreadable */
    {"Soubor názvů kláves {1}, řádek {2}: nelze přečíst", "Key names {1}, line {2}: cannot be read",
     "Súbor názvov klávesov {1}, riadok {2}: nie je možné prečítať"},
    /* keynamesnotnumber */
    {"Soubor názvů kláves {1}, řádek {2}: „{3}“ není celé číslo",
     "Key names {1}, line {2}: \"{3}\" is not a whole number",
     "Súbor názvov klávesov {1}, riadok {2}: „{3}“ nie je celé číslo"},
    /* keynamesnoequals */
    {"Soubor názvů kláves {1}, řádek {2}: v „{3}“ chybí „=“ mezi kódem a názvem",
     "Key names {1}, line {2}: \"{3}\" has no \"=\" between the code and the name",
     "Súbor názvov klávesov {1}, riadok {2}: v „{3}“ chýba „=“ medzi kódom a názvom"},
}};

} // namespace

// Builds the text into a fresh string, reading only the table and m, so one message can be
// rendered in each language in turn.
std::string text(const message &m, int languagebase) {
    const auto index = std::size_t(m.what);
    // An id at or past the end of the table, such as count itself, gives an empty string rather
    // than a read outside the array.
    if (index >= texts.size())
        return {};
    const entry &e = texts[index];
    // 2000 selects English and 3000 Slovak; every other value, 0 included, falls back to Czech.
    const char *pattern = languagebase == 2000   ? e.english
                          : languagebase == 3000 ? e.slovak
                                                 : e.czech;
    // "{n}" takes the n-th word, 1 to 9; a place without a word stays empty.
    std::string out;
    for (const char *p = pattern; *p; ++p) {
        // Only a single digit from 1 to 9 between braces is a place, so "{10}" or "{x}" is copied
        // as it stands. p[1] is tested before p[2] is read, so a pattern that ends in "{" or "{1"
        // never reads past its terminating zero.
        if (p[0] == '{' && p[1] >= '1' && p[1] <= '9' && p[2] == '}') {
            // '1' maps to index 0: in "Cannot open {1}: {2}" with the words "ram.dat" and "the
            // disk is full", "{2}" takes "the disk is full".
            const auto n = std::size_t(p[1] - '1');
            // Words are copied as they stand and are never scanned, so a word that holds "{1}"
            // stays literal text.
            if (n < m.words.size())
                out += m.words[n];
            // Skips the digit and the closing brace; the loop's ++p then steps past the place.
            p += 2;
        } else {
            // Everything else, including a lone brace and every byte of an accented letter, is
            // copied one byte at a time, so the Czech and Slovak texts come out unchanged.
            out += *p;
        }
    }
    // The English soundtruncated row with the words "sounds.dat", "8", "120" and "4" gives
    // "sounds.dat: truncated: 8 bytes needed at offset 120, only 4 left"; the Czech row puts word
    // 3 before word 2 from the same list.
    return out;
}

} // namespace usertext
