/*
 * Tests the braille table loader and the chord reader: a table text is loaded from a stream, a run
 * of dot patterns is translated with dotstotext, and both the texts and the prefix left in force
 * are compared. Loading past the prefix or character limits must throw a tableerror that names the
 * line and the limit, with both counts left at zero. The echo key table loader stores entries in
 * file order, keeps the low 8 bits of each code, and reports a bad line by its number and its
 * text. readchord turns the held keys into a dot pattern and may clear the prefix.
 */
#include "braille/keyboardstate.h"
#include "braille/tableload.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

// Each call gets a fresh table, so no entries or prefix state carry over from another case.
brailletable load(const std::string &text) {
    brailletable t;
    std::istringstream in(text);
    loadbrailletable(in, t);
    return t;
}

// The texts a run of patterns gives, one after the other, from a fresh prefix state.
std::vector<std::string> translate(brailletable t, const std::vector<std::string> &patterns,
                                   std::string *prefixafter = nullptr) {
    // The table is taken by value, so the prefix state built up by one run of patterns never
    // reaches the caller's copy. Each pattern's text is gathered in order, and the prefix still in
    // force after the last pattern is handed back when asked for.
    std::vector<std::string> out;
    for (const std::string &p : patterns)
        out.push_back(t.dotstotext(p));
    if (prefixafter)
        *prefixafter = t.currentprefix;
    return out;
}

// The shared table declares #cap on dots 6 and #num on 3456. Pattern 1 has two plain entries, a
// and then x, so the first entry wins and gives a. Pattern 14 has only a plain entry, c, which the
// prefix cases use. The line before any section and the "not a prefix" line are never matched: the
// case for pattern 5 gets nothing.
const char *const small = "remark before any section\n"
                          "[prefixes]\n"
                          "#cap=6\n"
                          "#num=3456\n"
                          "not a prefix=5\n"
                          "[characters]\n"
                          "a=1\n"
                          "b=12\n"
                          "x=1\n"
                          "c=14\n"
                          "\n"
                          "[#cap]\n"
                          "A=1\n"
                          "B=12\n"
                          "[#num]\n"
                          "1=1\n"
                          "2=12\n";

using texts = std::vector<std::string>;

} // namespace

// In these cases #cap acts on one character and then ends: 6, 1, 1 gives "", "A", "a". #num stays
// in force until a space chord. A pattern with no entry under the prefix in force gives nothing
// and leaves that prefix in force; the plain entry for it is not used instead.
TEST(dotstotext, prefixesandcharacters) {
    const struct {
        const char *name;
        const char *table;
        std::vector<std::string> patterns;
        texts expected;
        std::string prefixafter;
    } cases[] = {
        {"space gives a blank and ends the prefix", small, {"3456", " "}, {"", " "}, ""},
        {"space on an empty table", "", {" "}, {" "}, ""},
        {"empty table gives nothing", "", {"1", "12", ""}, {"", "", ""}, ""},
        {"the empty pattern gives nothing, prefix kept", small, {"3456", ""}, {"", ""}, "#num"},
        {"plain characters, first entry wins", small, {"1", "12"}, {"a", "b"}, ""},
        {"#cap governs one character", small, {"6", "1", "1"}, {"", "A", "a"}, ""},
        {"another prefix stays", small, {"3456", "1", "12", "1"}, {"", "1", "2", "1"}, "#num"},
        {"... until a space chord", small, {"3456", "1", " ", "1"}, {"", "1", " ", "a"}, ""},
        {"no entry under the prefix: nothing, prefix stays, plain entry unused",
         small,
         {"3456", "14"},
         {"", ""},
         "#num"},
        {"plain entry not used under #cap", small, {"6", "14"}, {"", ""}, "#cap"},
        {"a prefix replaces the one in force", small, {"3456", "6", "12"}, {"", "", "B"}, ""},
        {"a line outside prefixes is ignored", small, {"5"}, {""}, ""},
        {"header with a capital C is not recognised",
         "[Characters]\na=1\n[characters]\nb=12\n",
         {"1", "12"},
         {"", "b"},
         ""},
        {"header with a blank after the bracket is not recognised",
         "[characters] \na=1\n[characters]\nb=12\n",
         {"1", "12"},
         {"", "b"},
         ""},
        {"blanks around = belong to text and pattern",
         "[characters]\na = 1\n",
         {"1", " 1"},
         {"", "a "},
         ""},
        {"the first = separates", "[characters]\na=b=1\n", {"b=1"}, {"a"}, ""},
        {"a line without = is its own pattern", "[characters]\n12\n", {"12"}, {"12"}, ""},
        {"remarks in a character section are entries",
         "[characters]\n; remark\n",
         {"; remark"},
         {"; remark"},
         ""},
        {"a second prefixes section starts again at entry 1",
         "[prefixes]\n#a=4\n#b=5\n[prefixes]\n#c=6\n[#b]\nx=1\n[#c]\ny=1\n",
         {"6", "1", "5", "1"},
         {"", "y", "", "y"},
         "#c"},
        {"character sections add up",
         "[characters]\na=1\n[other]\nz=1\n[characters]\nb=12\n",
         {"1", "12"},
         {"a", "b"},
         ""},
        {"a section of a prefix never declared is never used",
         "[#x]\nq=1\n[characters]\na=1\n",
         {"1"},
         {"a"},
         ""},
        {"Windows line ends",
         "[prefixes]\r\n#cap=6\r\n[characters]\r\na=1\r\n[#cap]\r\nA=1\r\n",
         {"6", "1", "1"},
         {"", "A", "a"},
         ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string prefix;
        // The texts and the prefix left over are checked separately, so a case can fail on either
        // one alone.
        EXPECT_EQ(translate(load(c.table), c.patterns, &prefix), c.expected);
        EXPECT_EQ(prefix, c.prefixafter);
    }
}

TEST(loadbrailletable, limitsarerefusedwithamessageandnothingkept) {
    const auto lines = [](const char *header, const char *format, int n) {
        std::string text = std::string(header) + "\n";
        for (int i = 0; i < n; ++i)
            text += format + std::to_string(i) + "=1\n";
        return text;
    };
    using usertext::id;
    const struct {
        std::string table;
        bool refused;
        id fault;
        std::vector<std::string> words; // the file, the line, the limit
    } cases[] = {
        {lines("[prefixes]", "#p", 10), false, {}, {}},
        {lines("[prefixes]", "#p", 11), true, id::brailletabletoomanyprefixes, {"", "12", "10"}},
        {lines("[characters]", "c", 254), false, {}, {}},
        {lines("[characters]", "c", 255),
         true,
         id::brailletabletoomanycharacters,
         {"", "256", "254"}},
        // Two sections that together pass the limit count together.
        {lines("[characters]", "c", 200) + lines("[#cap]", "C", 55),
         true,
         id::brailletabletoomanycharacters,
         {"", "257", "254"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table.substr(0, 20));
        brailletable t;
        std::istringstream in(c.table);
        if (!c.refused) {
            EXPECT_NO_THROW(loadbrailletable(in, t));
            // An accepted table here is always exactly at one of the limits: 10 prefixes or 254
            // characters.
            EXPECT_TRUE(t.brlprefixcount == 10 || t.brlcharcount == 254);
            continue;
        }
        try {
            loadbrailletable(in, t);
            ADD_FAILURE() << "not refused";
        } catch (const tableerror &e) {
            EXPECT_EQ(e.told.what, c.fault) << e.what();
            EXPECT_EQ(e.told.words, c.words) << e.what();
        }
        // After a refusal both counts are zero, so even the entries read before the failing line
        // are dropped.
        EXPECT_EQ(t.brlcharcount, 0);
        EXPECT_EQ(t.brlprefixcount, 0);
    }
}

TEST(loadechotable, entriesinfileorder) {
    const auto load = [](const std::string &text) {
        echokeytable t{};
        std::istringstream in(text);
        loadechotable(in, t);
        return t;
    };
    // The blank line takes no entry, so entry 1 is the 32 line. 321 and -191 both come out as 65
    // once only their low 8 bits are kept (321 - 256, and -191 + 256). Entry 5 is never written
    // and stays value-initialised.
    echokeytable t = load("65=a\r\n\r\n32=\r\n321=too big\n66=b=c\n-191=minus\n");
    EXPECT_EQ(t[0].code, 'A');
    EXPECT_EQ(t[0].text, "a");
    EXPECT_EQ(t[1].code, ' ') << "an empty line uses no entry";
    EXPECT_EQ(t[1].text, "");
    EXPECT_EQ(t[2].code, 65) << "the low 8 bits of 321";
    EXPECT_EQ(t[3].text, "b=c") << "the first = separates";
    EXPECT_EQ(t[4].code, 65) << "the low 8 bits of -191";
    EXPECT_EQ(t[5].code, 0);
    EXPECT_EQ(t[5].text, "");

    std::string many;
    for (int i = 0; i < 257; ++i)
        many += std::to_string(i % 200) + "=n" + std::to_string(i) + "\n";
    // Code i % 200 on each line means the 257th line (i = 256) has code 56, which is what entry 0
    // holds once it has been replaced.
    t = load(many);
    EXPECT_EQ(t[0].text, "n256") << "the 257th line replaces entry 0";
    EXPECT_EQ(t[0].code, 56);
    EXPECT_EQ(t[255].text, "n255");
}

TEST(loadechotable, alinewithoutequalsoracodethatisnowholenumberstopswiththelinenamed) {
    using usertext::id;
    const struct {
        std::string text;
        id fault;
        std::vector<std::string> words; // the file, the line, the line or the code as shown
        int kept;
    } cases[] = {
        {"65=a\n66=b\nno equals sign\n67=c\n",
         id::keynamesnoequals,
         {"", "3", "no equals sign"},
         2},
        // A number alone is no entry either: there is no name for it.
        {"65\n66=b\n", id::keynamesnoequals, {"", "1", "65"}, 0},
        {"65=a\r\n\r\n66\r\n", id::keynamesnoequals, {"", "3", "66"}, 1},
        {"65=a\n6.5=b\n", id::keynamesnotnumber, {"", "2", "6.5"}, 1},
        {" 65=a\n", id::keynamesnotnumber, {"", "1", " 65"}, 0},
        {"=a\n", id::keynamesnotnumber, {"", "1", ""}, 0},
        {"99999999999999999999=a\n", id::keynamesnotnumber, {"", "1", "99999999999999999999"}, 0},
        {"\x01\x02=\n", id::keynamesnotnumber, {"", "1", "??"}, 0},
        // Shown in UTF-8, cut at 40 characters.
        {"\x9a\xe8=\n", id::keynamesnotnumber, {"", "1", "šč"}, 0},
        {"65=a\n" + std::string(50, 'x') + "=b\n",
         id::keynamesnotnumber,
         {"", "2", std::string(40, 'x') + "..."},
         1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // The table starts value-initialised, so a non-empty text can only come from a line loaded
        // before the error.
        echokeytable t{};
        std::istringstream in(c.text);
        try {
            loadechotable(in, t);
            ADD_FAILURE() << "no error";
        } catch (const tableerror &e) {
            EXPECT_EQ(e.told.what, c.fault) << e.what();
            EXPECT_EQ(e.told.words, c.words) << e.what();
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(!t[size_t(i)].text.empty(), i < c.kept) << i;
    }
}

// F, D, S, J, K and L give dots 1 to 6, and the pattern lists them in ascending order whatever
// order they were pressed in. Space, Shift and Ctrl held with dot keys change nothing. A chord
// with no dot keys clears the prefix: space alone gives " ", and any other such chord gives "".
TEST(readchord, theheldsetinascendingorder) {
    const struct {
        const char *name;
        std::vector<int> held;
        std::string pattern;
        bool prefixkept;
    } cases[] = {
        {"F", {'F'}, "1", true},
        {"D", {'D'}, "2", true},
        {"S", {'S'}, "3", true},
        {"J", {'J'}, "4", true},
        {"K", {'K'}, "5", true},
        {"L", {'L'}, "6", true},
        {"K F L", {'K', 'F', 'L'}, "156", true},
        {"all six", {'L', 'K', 'J', 'S', 'D', 'F'}, "123456", true},
        {"F with space", {keys::vkspace, 'F'}, "1", true},
        {"Shift with F and D", {keys::vkshift, 'F', 'D'}, "12", true},
        {"Ctrl with F and D", {keys::vkcontrol, 'D', 'F'}, "12", true},
        {"other letters change nothing", {'A', 'F', 'G', 'D'}, "12", true},
        {"space alone", {keys::vkspace}, " ", false},
        {"7 alone", {'7'}, "", false},
        {"A alone", {'A'}, "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        keyboardstate k;
        // The stale pattern and the #num prefix are set first, so each case shows that the pattern
        // is always overwritten and whether the prefix is cleared.
        k.dotpattern = "stale";
        k.table.currentprefix = "#num";
        for (int vk : c.held)
            k.held.press(vk);
        k.readchord();
        EXPECT_EQ(k.dotpattern, c.pattern);
        EXPECT_EQ(k.table.currentprefix, c.prefixkept ? "#num" : "");
    }
}

TEST(readchord, cellsofthebrailleblock) {
    // In the Unicode braille block, bits 0 to 5 above U+2800 are dots 1 to 6. 0x31 is binary
    // 110001, so it gives "156". The blank cell gives " ", and a set dot-7 bit or a code point
    // outside the block gives "".
    EXPECT_EQ(keyboardstate::cellpattern(0x2801), "1");
    EXPECT_EQ(keyboardstate::cellpattern(0x2803), "12");
    EXPECT_EQ(keyboardstate::cellpattern(0x2831), "156");
    EXPECT_EQ(keyboardstate::cellpattern(0x283f), "123456");
    EXPECT_EQ(keyboardstate::cellpattern(0x2800), " ");
    EXPECT_EQ(keyboardstate::cellpattern(0x2840), "") << "dot 7 is no six-dot cell";
    EXPECT_EQ(keyboardstate::cellpattern('a'), "");
}
