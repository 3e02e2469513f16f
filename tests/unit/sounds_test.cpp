/*
 * Checks soundcommands against a fakewavelist whose calls field collects each call as text, so
 * each test compares that journal with an expected sequence. playnotes is tested in several ways:
 * a table of rules for octave, duration, rate and the sounds switch, its timed wait in the Qt
 * event loop, its key-ended wait, and its lookup errors. beep and click are checked to play
 * without letting queued input through. loadsounds is checked for missing, truncated, good and
 * non-regular files. Each test builds its own wave list and soundcommands, so no state passes
 * between tests.
 */
#include "platform/loop/loop.h"
#include "runtime/sounds.h"
#include "tests/unit/fakewavelist.h"
#include "tests/unit/filefaults.h"

#include "casename.h"
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <cctype>
#include <chrono>
#include <functional>

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using steady = std::chrono::steady_clock;
using strings = std::vector<std::string>;

// Every item name the tests may look up: beep, snd<voice><octave> for voices 1 to 4 and octaves 0
// to 9 (snd10 to snd49), and click0 to click20, 62 names in all. A fifth note, an octave outside 0
// to 9, or click21 is therefore absent.
std::vector<std::string> allitems() {
    std::vector<std::string> names{"beep"};
    for (int voice = 1; voice <= 4; ++voice)
        for (int octave = 0; octave <= 9; ++octave)
            names.push_back("snd" + std::to_string(voice) + std::to_string(octave));
    for (int n = 0; n <= 20; ++n)
        names.push_back("click" + std::to_string(n));
    return names;
}

// What a started voice goes through, in order.
strings started(const std::string &item, long rate, int volume) {
    // E.g. started("snd14", 25600, -300) gives "snd14 loop 1", "snd14 frequency 25600", "snd14
    // volume -300", "snd14 play 0".
    return {item + " loop 1", item + " frequency " + std::to_string(rate),
            item + " volume " + std::to_string(volume), item + " play 0"};
}

// Concatenates the groups in order, so an expected journal reads as all starts followed by all
// stops.
strings join(std::initializer_list<strings> parts) {
    strings all;
    for (const strings &p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// One row of the playnotes table: the sounds switch and the remembered octave and duration before
// the call, the call's arguments, the expected journal, and the remembered values after it.
struct playcase {
    const char *what;
    bool soundson;
    std::uint8_t lastoctave;
    std::int32_t lastduration;
    std::vector<double> notes;
    double duration;
    double octave;
    strings calls;
    std::uint8_t octaveafter;
    std::int32_t durationafter;
};

// gtest prints a failing row by its description alone.
void PrintTo(const playcase &c, std::ostream *os) {
    *os << c.what;
}

class playnotesrules : public ::testing::TestWithParam<playcase> {};

TEST_P(playnotesrules, startsstopsandremembers) {
    const playcase &c = GetParam();
    fakewavelist waves(allitems());
    soundcommands sounds(waves);
    sounds.zumirasounds = c.soundson;
    // The expected journals show -300 reaching every voice's volume call unchanged.
    sounds.sndvolume = -300;
    // Seeding the remembered values lets each row show whether the call kept or replaced them.
    sounds.lastoctave = c.lastoctave;
    sounds.lastduration = c.lastduration;

    sounds.playnotes(c.notes, c.duration, c.octave);

    EXPECT_EQ(waves.calls, c.calls);
    EXPECT_EQ(sounds.lastoctave, c.octaveafter);
    EXPECT_EQ(sounds.lastduration, c.durationafter);
    // Whatever the row, neither the wait flag nor the tone timer is left running once the call
    // returns.
    EXPECT_FALSE(sounds.tonewait);
    EXPECT_FALSE(sounds.tonetimer().isActive());
}

// Rates are the note times 64: 400 gives 25600, 600 gives 38400, 40 gives 2560, 1000 gives 64000,
// while note 0 still gives 128. The nth note uses voice n, so {400, 600} at octave 4 plays snd14
// then snd24. An octave above 9 (10 or 9.5) plays at the remembered octave and leaves it
// unchanged; a negative duration works the same way. Fractions are cut toward zero: 40.9 becomes
// 40, 2.5 becomes 2, octave 3.9 becomes 3, and duration 4.8 becomes 4.
INSTANTIATE_TEST_SUITE_P(
    table, playnotesrules,
    ::testing::Values(playcase{"chord starts together, stops in the same order",
                               true,
                               1,
                               1,
                               {400, 600},
                               5,
                               4,
                               join({started("snd14", 25600, -300),
                                     started("snd24", 38400, -300),
                                     {"snd14 stop", "snd24 stop"}}),
                               4,
                               5},
                      playcase{"octave above 9 keeps the last octave",
                               true,
                               3,
                               7,
                               {40},
                               5,
                               10,
                               join({started("snd13", 2560, -300), {"snd13 stop"}}),
                               3,
                               5},
                      playcase{"negative duration keeps the last duration",
                               true,
                               1,
                               6,
                               {1000},
                               -1,
                               1,
                               join({started("snd11", 64000, -300), {"snd11 stop"}}),
                               1,
                               6},
                      playcase{"note 0 plays at 128 samples per second",
                               true,
                               1,
                               1,
                               {0},
                               3,
                               0,
                               join({started("snd10", 128, -300), {"snd10 stop"}}),
                               0,
                               3},
                      playcase{"fractions truncate toward zero",
                               true,
                               1,
                               1,
                               {40.9, 2.5},
                               4.8,
                               3.9,
                               join({started("snd13", 2560, -300),
                                     started("snd23", 128, -300),
                                     {"snd13 stop", "snd23 stop"}}),
                               3,
                               4},
                      playcase{"octave 9.5 is above 9",
                               true,
                               5,
                               1,
                               {300, 450},
                               2,
                               9.5,
                               join({started("snd15", 19200, -300),
                                     started("snd25", 28800, -300),
                                     {"snd15 stop", "snd25 stop"}}),
                               5,
                               2},
                      playcase{"sounds off: nothing played, nothing remembered",
                               false,
                               5,
                               9,
                               {400, 600},
                               50,
                               3,
                               {},
                               5,
                               9}),
    [](const auto &info) { return casename(info.param.what); });

// resetrun puts both remembered values back to 1. Afterwards, octave 10 falls back to octave 1
// (snd11) and duration -1 falls back to 1. Volume 0 is what a soundcommands passes when no
// sndvolume was set.
TEST(playnotes, resetrunbringsbackoctaveanddurationone) {
    fakewavelist waves(allitems());
    soundcommands sounds(waves);
    sounds.playnotes({400}, 3, 4);
    sounds.resetrun();
    // Drops the first call's journal so only the second playnotes is compared.
    waves.calls.clear();
    sounds.playnotes({2000}, -1, 10);
    EXPECT_EQ(waves.calls, join({started("snd11", 128000, 0), {"snd11 stop"}}));
    EXPECT_EQ(sounds.lastduration, 1);
}

TEST(playnotes, waitsforitsdurationinthemessageloop) {
    fakewavelist waves(allitems());
    soundcommands sounds(waves);
    bool delivered = false; // an event posted before the call arrives during the wait
    QTimer::singleShot(0, [&] { delivered = true; });
    // A duration of 50 makes the call take at least 50 ms; the 250 ms bound shows it does not wait
    // much longer than that.
    const auto start = steady::now();
    sounds.playnotes({400, 600}, 50, 4);
    const auto took = steady::now() - start;
    EXPECT_TRUE(delivered);
    EXPECT_GE(took, std::chrono::milliseconds(50));
    EXPECT_LT(took, std::chrono::milliseconds(250));
}

// Duration 0 arms no tone timer and waits until endtonewait is called. The callback records that
// the tone timer was idle during the wait, and the chord is stopped once the wait ends.
TEST(playnotes, durationzerowaitsforakey) {
    fakewavelist waves(allitems());
    soundcommands sounds(waves);
    // Starts true so the assertion fails if the callback never ran.
    bool timerran = true;
    QTimer::singleShot(60, [&] {
        timerran = sounds.tonetimer().isActive();
        sounds.endtonewait(); // what a key-down in the main window does
    });
    const auto start = steady::now();
    sounds.playnotes({10}, 0, 0);
    EXPECT_GE(steady::now() - start, std::chrono::milliseconds(60));
    EXPECT_FALSE(timerran);
    EXPECT_EQ(waves.calls.back(), "snd10 stop");
}

// endtonewait cuts a 5000 duration short: the call returns well within a second and leaves the
// tone timer stopped.
TEST(playnotes, keyendsthetonesearly) {
    fakewavelist waves(allitems());
    soundcommands sounds(waves);
    QTimer::singleShot(20, [&] { sounds.endtonewait(); });
    const auto start = steady::now();
    sounds.playnotes({400}, 5000, 3);
    EXPECT_LT(steady::now() - start, std::chrono::milliseconds(1000));
    EXPECT_FALSE(sounds.tonetimer().isActive());
}

// The third note needs snd34, which this list lacks. The two voices already started are stopped
// before wavenotfound reaches the caller, the wait flag is clear, and octave 4 is remembered
// though the call failed. Rates 19200 and 17920 are 300 and 280 times 64.
TEST(playnotes, missingitemraisesthelookuperrorandsilencesthechord) {
    fakewavelist waves({"snd14", "snd24"});
    soundcommands sounds(waves);
    try {
        sounds.playnotes({300, 280, 260}, 50, 4);
        FAIL() << "no error";
    } catch (const audio::wavenotfound &e) {
        EXPECT_STREQ(e.what(), "Wave 'snd34' not found");
    }
    EXPECT_EQ(waves.calls, join({started("snd14", 19200, 0),
                                 started("snd24", 17920, 0),
                                 {"snd14 stop", "snd24 stop"}}));
    EXPECT_FALSE(sounds.tonewait);
    EXPECT_EQ(sounds.lastoctave, 4);
}

// A negative octave is not replaced by the remembered one: -1 is written into the name, giving
// snd1-1, which no list holds.
TEST(playnotes, negativeoctaveisanitemthefiledoesnothold) {
    fakewavelist waves(allitems());
    soundcommands sounds(waves);
    EXPECT_THROW(
        {
            try {
                sounds.playnotes({400}, 50, -1);
            } catch (const audio::wavenotfound &e) {
                EXPECT_STREQ(e.what(), "Wave 'snd1-1' not found");
                // Rethrows so EXPECT_THROW also sees the error type.
                throw;
            }
        },
        audio::wavenotfound);
}

// One row for beep or click: the sounds switch, the click number, and the expected journal.
struct oneshotcase {
    const char *what;
    bool soundson;
    double click; // < -1000: the beep
    strings calls;
};

void PrintTo(const oneshotcase &c, std::ostream *os) {
    *os << c.what;
}

class beepandclick : public ::testing::TestWithParam<oneshotcase> {};

// They play to the end taking no key: a key that comes meanwhile arrives afterwards.
TEST_P(beepandclick, playtotheendtakingnokey) {
    const oneshotcase &c = GetParam();
    fakewavelist waves(allitems());
    waves.playms = 20;
    soundcommands sounds(waves);
    sounds.zumirasounds = c.soundson;
    sounds.sndvolume = -1200;
    // The key goes to a plain QObject; the counter filter counts each KeyPress delivered to it and
    // lets it through.
    QObject receiver;
    int keys = 0;
    struct counter : QObject {
        int &keys;
        explicit counter(int &keys) : keys(keys) {}
        bool eventFilter(QObject *, QEvent *e) override {
            keys += e->type() == QEvent::KeyPress;
            return false;
        }
    } count(keys);
    receiver.installEventFilter(&count);
    // Posted before the sound starts, so it sits in the queue for the whole call.
    QCoreApplication::postEvent(&receiver,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier));
    if (c.click < -1000)
        sounds.beep();
    else
        sounds.click(c.click);
    EXPECT_EQ(waves.calls, c.calls);
    // With sounds off nothing plays, so whether the key arrived during the call is not checked.
    if (c.soundson) {
        EXPECT_EQ(keys, 0) << "a key was taken during the sound";
    }
    loop::processonce(); // the key arrives now
    // Exactly one key arrives: it was held back, not lost or doubled.
    EXPECT_EQ(keys, 1);
}

INSTANTIATE_TEST_SUITE_P(
    table, beepandclick,
    ::testing::Values(
        oneshotcase{"beep", true, -2000, {"beep volume -1200", "beep play 1"}},
        oneshotcase{"click 9.7 plays click9", true, 9.7, {"click9 volume -1200", "click9 play 1"}},
        oneshotcase{
            "click -0.5 plays click0", true, -0.5, {"click0 volume -1200", "click0 play 1"}},
        oneshotcase{"sounds off: no beep", false, -2000, {}},
        oneshotcase{"sounds off: no click", false, 9, {}}),
    [](const auto &info) { return casename(info.param.what); });

// With ending::started, click and beep pass 0 to play; the volume of 0 is the untouched sndvolume.
TEST(beepandclick, edgesignalsonlystartthesound) {
    fakewavelist waves(allitems());
    soundcommands sounds(waves);
    sounds.click(2, soundcommands::ending::started);
    sounds.beep(soundcommands::ending::started);
    EXPECT_EQ(waves.calls,
              (strings{"click2 volume 0", "click2 play 0", "beep volume 0", "beep play 0"}));
}

// click21 is one past the last name allitems holds, so the lookup error reaches the caller.
TEST(click, missingclickendswiththelookuperror) {
    fakewavelist waves(allitems());
    soundcommands sounds(waves);
    try {
        sounds.click(21);
        FAIL() << "no error";
    } catch (const audio::wavenotfound &e) {
        EXPECT_STREQ(e.what(), "Wave 'click21' not found");
    }
}

// Three outcomes from one soundcommands, in order. A path that does not exist is missing. A file
// cut one byte short is damaged, and its message names the path and the word truncated. A whole
// file is loaded and its items reach the wave list.
TEST(loadsounds, missingdamagedandgoodfiles) {
    QTemporaryDir dir;
    const std::string good = dir.filePath("good.dat").toStdString();
    const std::string bad = dir.filePath("bad.dat").toStdString();
    audio::soundfile::write(good, {{"beep", 8000, {1, 2, 3}}, {"click9", 8000, {4}}});
    {
        std::vector<unsigned char> bytes = audio::soundfile::encode({{"beep", 8000, {1, 2, 3}}});
        // Dropping the last byte makes the encoded data end early.
        bytes.resize(bytes.size() - 1);
        QFile f(QString::fromStdString(bad));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
    }
    // Starts empty so holds("click9") can only be true after the good file is loaded.
    fakewavelist waves({});
    soundcommands sounds(waves);

    EXPECT_EQ(sounds.loadsounds(dir.filePath("none.dat").toStdString()).outcome,
              soundcommands::loadresult::missing);
    const auto damaged = sounds.loadsounds(bad);
    EXPECT_EQ(damaged.outcome, soundcommands::loadresult::damaged);
    const std::string told = usertext::english(damaged.message);
    EXPECT_NE(told.find(bad), std::string::npos);
    EXPECT_NE(told.find("truncated"), std::string::npos);
    EXPECT_EQ(sounds.loadsounds(good).outcome, soundcommands::loadresult::loaded);
    EXPECT_TRUE(waves.holds("click9"));
}

// A folder, a named pipe, and a symbolic link to a named pipe are each reported as damaged, with a
// message naming what the path is. The link is described by what it points at.
TEST(loadsounds, somethingotherthanafileistoldaswhatitis) {
    const struct {
        const char *name;
        std::function<void(const std::string &)> make;
        const char *told;
    } cases[] = {
        {"a folder", filefaults::makefolder,
         "sounds.dat cannot be read: it is a folder, not a file"},
        {"a named pipe", filefaults::makefifo,
         "sounds.dat cannot be read: it is a named pipe (FIFO), not a file"},
        {"a link to a named pipe",
         [](auto &p) {
             // Makes the pipe beside the path and a link at the path pointing to it, so the path
             // itself is not a pipe.
             filefaults::makefifo(p + ".pipe");
             filefaults::makelink(p + ".pipe", p);
         },
         "it is a named pipe (FIFO), not a file"},
    };
    for (const auto &c : cases) {
        // Each case gets its own directory and soundcommands, so cases share nothing.
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const std::string path = dir.filePath("sounds.dat").toStdString();
        c.make(path);
        fakewavelist waves({});
        soundcommands sounds(waves);
        const auto result = sounds.loadsounds(path); // returns at once: the pipe has no writer
        EXPECT_EQ(result.outcome, soundcommands::loadresult::damaged);
        const std::string told = usertext::english(result.message);
        EXPECT_NE(told.find(c.told), std::string::npos) << told;
    }
}

} // namespace
