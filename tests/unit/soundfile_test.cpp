/*
 * Checks the sound file format through `audio::soundfile`: encode and write, then read, or parse
 * bytes in memory. A good file must read back unchanged. Every truncated copy, damaged header
 * field, trailing byte and repeated wave name must be reported as an `audio::soundfileerror` whose
 * message starts with the file name. A missing file gets its own message naming the path.
 * `faultof` turns a parse of a byte buffer into a message string, so the cases can compare text.
 */
#include "platform/audio/soundfile.h"

#include "casename.h"
#include <QFile>
#include <QTemporaryDir>
#include <cctype>

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using bytes = std::vector<unsigned char>;

// Two waves with different rates; the first includes both 16-bit extremes, so a sign or width
// error would show.
const std::vector<audio::wave> sample{{"snd14", 22050, {0, 1000, -1000, 32767, -32768}},
                                      {"click9", 44100, {7}}};

// Writes `v` little-endian, lowest byte first: 0x01020304 becomes 04 03 02 01 at offsets at..at+3.
void poke32(bytes &b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = (v >> (8 * i)) & 0xff;
}

// A buffer that parses returns "no error", so an expectation about a fault fails with readable
// text instead of a missing exception.
std::string faultof(const bytes &b) {
    try {
        audio::soundfile::parse(b, "sounds.dat");
    } catch (const audio::soundfileerror &e) {
        return e.what();
    }
    return "no error";
}

TEST(soundfile, goodfilereadsbackwhatwaswritten) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("sounds.dat").toStdString();
    audio::soundfile::write(path, sample);
    const auto waves = audio::soundfile::read(path);
    ASSERT_EQ(waves.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(waves[i].name, sample[i].name);
        EXPECT_EQ(waves[i].rate, sample[i].rate);
        EXPECT_EQ(waves[i].samples, sample[i].samples);
    }
}

// Every cut from 8 bytes up to one short of the whole must report truncation; a cut to 3 bytes is
// expected to report wrong magic instead.
TEST(soundfile, everytruncationisreportednevercrashes) {
    const bytes whole = audio::soundfile::encode(sample);
    for (std::size_t size = 8; size < whole.size(); ++size) {
        const std::string fault = faultof(bytes(whole.begin(), whole.begin() + long(size)));
        EXPECT_EQ(fault.rfind("sounds.dat: truncated", 0), 0u) << size << ": " << fault;
    }
    EXPECT_EQ(faultof(bytes(whole.begin(), whole.begin() + 3)),
              "sounds.dat: not a sound file (wrong magic)");
}

struct damagecase {
    const char *what;
    std::size_t offset; // where a 32-bit value is written over a good file
    std::uint32_t value;
    const char *fault;
};

// Lets googletest print a case by its short name instead of dumping the struct's bytes.
void PrintTo(const damagecase &c, std::ostream *os) {
    *os << c.what;
}

class damagedfile : public ::testing::TestWithParam<damagecase> {};

TEST_P(damagedfile, namesthefault) {
    bytes b = audio::soundfile::encode(sample);
    // A single 32-bit field of an otherwise good encoding is overwritten, so each case breaks
    // exactly one thing.
    poke32(b, GetParam().offset, GetParam().value);
    const std::string fault = faultof(b);
    EXPECT_NE(fault.find(GetParam().fault), std::string::npos) << fault;
    // Every fault message starts with the file name given to `parse`.
    EXPECT_EQ(fault.rfind("sounds.dat: ", 0), 0u) << fault;
}

// Layout of the sample: header 16 bytes; wave 1 name length at 16, name at 17, rate at 22,
// length at 26.
INSTANTIATE_TEST_SUITE_P(
    table, damagedfile,
    ::testing::Values(damagecase{"magic", 0, 0x45564157, "wrong magic"},
                      damagecase{"version", 8, 2, "version 2 is not supported"},
                      damagecase{"count", 12, 100000, "wave count 100000 is outside"},
                      damagecase{"count zero", 12, 0, "wave count 0 is outside"},
                      damagecase{"length", 26, 0xffffffff, "length 4294967295 samples is outside"},
                      damagecase{"length beyond file", 26, 1000, "truncated"},
                      damagecase{"rate", 22, 5, "rate 5 is outside"},
                      damagecase{"name length", 16, 0x646e7300, "name length 0"}),
    [](const auto &info) { return casename(info.param.what); });

TEST(soundfile, extrabytesandduplicatenamesarefaults) {
    bytes b = audio::soundfile::encode(sample);
    b.push_back(0);
    // One extra byte is reported as a count of unexpected bytes after the last wave.
    EXPECT_NE(faultof(b).find("1 unexpected bytes after the last wave"), std::string::npos);
    bytes twice = audio::soundfile::encode({{"beep", 8000, {1}}, {"beap", 8000, {1}}});
    // The offset is 16 bytes of header, a 1-byte name length, 4 bytes for "beep", a 4-byte rate
    // and a 4-byte length. Then come 2 bytes for the single sample, 1 byte for the second name's
    // length and 2 bytes into "beap". That is 34, the 'a'.
    twice[16 + 1 + 4 + 4 + 4 + 2 + 1 + 2] = 'e'; // second name becomes "beep"
    EXPECT_NE(faultof(twice).find("'beep'): the name occurs twice"), std::string::npos);
}

TEST(soundfile, missingfilenamesthepath) {
    try {
        // If the read returns instead of throwing, the test fails.
        audio::soundfile::read("/nonexistent/sounds.dat");
        FAIL();
    } catch (const audio::soundfileerror &e) {
        EXPECT_STREQ(e.what(),
                     "The sound file /nonexistent/sounds.dat cannot be read: it does not exist.");
    }
}

} // namespace
