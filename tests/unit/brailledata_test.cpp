/*
 * Loads the shipped braille table and key-echo tables with the program's own loaders and checks
 * what they hold. The fixture loads czech.ebt fresh for each test. roundtrip looks up a
 * character's entry, sends its prefix chord and then its own chord through a copy of the table,
 * and expects the character back. Other tests check that dot patterns are well formed and unique,
 * that number mode survives a decimal comma, that every typable character has a name in each echo
 * file, and that the files use CRLF line ends.
 */
#include "braille/tableload.h"
#include "platform/codepage/cp1250.h"

#include <QFile>
#include <gtest/gtest.h>

#include <map>
#include <set>

// The braille table and key-echo tables the program ships, read as the program reads them.
namespace {

std::string datafile(const char *name) {
    return std::string(VLAK_DATADIR "/") + name;
}

std::string bytesof(const char *name) {
    QFile f(QString::fromStdString(datafile(name)));
    // A file that is missing or cannot be opened gives an empty string, so a test that needs the
    // bytes must check for empty itself, as windowslineendsthroughout does.
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

std::string cp(const char *utf8) {
    return codepage::utf8tocp1250(utf8);
}

const char *const lower = "abcdefghijklmnopqrstuvwxyzáäčďéěíĺľňóôöŕřšťúůüýž";
const char *const upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZÁÄČĎÉĚÍĹĽŇÓÔÖŔŘŠŤÚŮÜÝŽ";
// What a player types in answers and texts; "=" cannot be an entry's text in this format.
const char *const punctuation = ",.?-:;!()\"/+";

// The entry of a text under a prefix, or null.
const brlchartype *entryof(const brailletable &t, const std::string &prefix,
                           const std::string &text) {
    // Linear search that returns the first entry matching both prefix and text; a duplicate later
    // in the table is never seen here.
    for (int i = 0; i < t.brlcharcount; ++i)
        if (t.brlchars[size_t(i)].prefix == prefix && t.brlchars[size_t(i)].text == text)
            return &t.brlchars[size_t(i)];
    return nullptr;
}

std::string prefixdots(const brailletable &t, const std::string &name) {
    for (int i = 0; i < t.brlprefixcount; ++i)
        if (t.brlprefixes[size_t(i)].name == name)
            return t.brlprefixes[size_t(i)].dots;
    return {};
}

} // namespace

class shippedbraille : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NO_THROW(loadbrailletablefile(datafile("czech.ebt"), table)); }
    // Chords a character under a prefix (or none) and reads back what the table gives.
    void roundtrip(const std::string &prefix, const std::string &character) {
        SCOPED_TRACE(codepage::cp1250toutf8(character) + " under \"" + prefix + "\"");
        const brlchartype *e = entryof(table, prefix, character);
        ASSERT_NE(e, nullptr);
        // dotstotext keeps state between calls, such as a pending prefix, so each roundtrip works
        // on a fresh copy and the fixture's table stays untouched.
        brailletable t = table;
        if (!prefix.empty()) {
            const std::string dots = prefixdots(t, prefix);
            ASSERT_FALSE(dots.empty());
            // A prefix chord alone gives no text; it only sets how the next chord reads.
            EXPECT_EQ(t.dotstotext(dots), "");
        }
        EXPECT_EQ(t.dotstotext(e->dots), character);
    }

    brailletable table;
};

TEST_F(shippedbraille, everyletterdigitandmarkroundtrips) {
    const std::string small = cp(lower), capitals = cp(upper), marks = punctuation;
    // Each of these letters is one byte in Windows-1250, so 48 bytes means all 26 plain and 22
    // accented letters survived the conversion.
    ASSERT_EQ(small.size(), 48u);
    ASSERT_EQ(capitals.size(), 48u);
    for (char c : small)
        roundtrip("", std::string(1, c));
    for (char c : capitals)
        roundtrip("#cap", std::string(1, c));
    for (char c : marks)
        roundtrip("", std::string(1, c));
    for (char c : std::string("0123456789,"))
        roundtrip("#num", std::string(1, c));
}

TEST_F(shippedbraille, patternsarewellformedanduniqueineachsection) {
    std::map<std::string, std::set<std::string>> seen;
    std::set<std::string> prefixpatterns;
    for (int i = 0; i < table.brlprefixcount; ++i)
        prefixpatterns.insert(table.brlprefixes[size_t(i)].dots);
    for (int i = 0; i < table.brlcharcount; ++i) {
        const brlchartype &e = table.brlchars[size_t(i)];
        SCOPED_TRACE(codepage::cp1250toutf8(e.text));
        // insert reports false when the pattern is already in this prefix's set; the same pattern
        // under different prefixes is allowed.
        EXPECT_TRUE(seen[e.prefix].insert(e.dots).second) << "pattern " << e.dots << " twice";
        // Otherwise the prefix would win and that character could never be typed.
        EXPECT_FALSE(prefixpatterns.count(e.dots)) << "a prefix's pattern is never a character";
        // Ascending dot digits without repetition, or no chord could ever give it.
        EXPECT_FALSE(e.dots.empty());
        for (size_t k = 0; k < e.dots.size(); ++k) {
            EXPECT_TRUE(e.dots[k] >= '1' && e.dots[k] <= '6') << e.dots;
            if (k > 0) {
                EXPECT_LT(e.dots[k - 1], e.dots[k]) << e.dots;
            }
        }
    }
}

TEST_F(shippedbraille, anumberwithadecimalcommareadsunderonesign) {
    // 3,14 and then a space and a letter: the comma keeps number mode, the space ends it.
    brailletable t = table;
    std::string typed;
    // All seven chords go to the same copy t, so number mode set by the first chord lasts across
    // calls. Seven chords give six characters, and the chord 1 reads as a digit before the space
    // and as a letter after it.
    for (const char *p : {"3456", "14", "2", "1", "145", " ", "1"})
        typed += t.dotstotext(p);
    EXPECT_EQ(typed, "3,14 a");
}

TEST(shippedkeynames, everytypablecharacterhasaname) {
    // Backspace, Enter and Escape, the Czech and Slovak letters in both cases, a few extra marks,
    // and then every printable ASCII code from 32 to 126.
    std::string typable = "\b\r\x1b" + cp(lower) + cp(upper) + cp("§°¨´ˇ×÷");
    for (int c = 32; c < 127; ++c)
        typable += char(c);
    for (const char *name : {"czech.eky", "slovak.eky", "english.eky"}) {
        SCOPED_TRACE(name);
        echokeytable t{};
        ASSERT_NO_THROW(loadechotablefile(datafile(name), t));
        std::map<char, std::string> names;
        // Entries with empty text are skipped, so only named codes count toward duplicates and
        // coverage.
        for (const echokeytype &e : t)
            if (!e.text.empty()) {
                EXPECT_TRUE(names.emplace(e.code, e.text).second) << int(e.code) << " twice";
            }
        // names[c] inserts an empty name for a code no entry gave, which then fails the check
        // below.
        for (char c : typable)
            EXPECT_FALSE(names[c].empty()) << "no name for " << int(static_cast<unsigned char>(c));
        // Windows line ends throughout, and only bytes that Windows-1250 defines.
        const std::string bytes = bytesof(name);
        for (size_t i = 0; i < bytes.size(); ++i) {
            // i > 0 keeps a line feed as the very first byte from reading before the buffer.
            if (bytes[i] == '\n') {
                EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "line end at " << i;
            }
            EXPECT_EQ(std::string("\x81\x83\x88\x90\x98").find(bytes[i]), std::string::npos);
        }
    }
}

TEST(shippedtables, windowslineendsthroughout) {
    const std::string bytes = bytesof("czech.ebt");
    ASSERT_FALSE(bytes.empty());
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "line end at " << i;
        }
}
