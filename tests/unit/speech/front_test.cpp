/*
 * Drives speechfront with a tts4 engine and a tts5 voice from fakeengines, which write into one
 * journal shared with the tone callback, and checks what each entry point sends and how long it
 * blocks. say and echokey wait in the event loop for the end of audio, sayasync returns at once,
 * and stopspeech ends running speech. Nested waits are checked to end together. A final test
 * checks iscapital against every letter-pair table.
 */
#include "platform/codepage/cp1250.h"
#include "speech/capitals.h"
#include "speech/speechfront.h"
#include "tests/unit/speech/fakeengines.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A front with a fake engine of each kind, both ready; the tone is written to the same journal.
struct front : ::testing::Test {
    // Registers speech's notifysink so the engine's AudioStart and AudioStop reach the front, and
    // forwards the voice's stream signals to the front's handlers. These are the only route by
    // which the front hears of start and end in these tests.
    void SetUp() override {
        speech.flags.voiceallowed = true;
        speech.flags.engineready = true;
        engine4.Register(&speech.notifysink, &key);
        speech.engine4 = &engine4;
        speech.voice5 = &voice5;
        QObject::connect(&voice5, &tts5::automationvoice::StartStream,
                         [this] { speech.voice5StartStream(); });
        QObject::connect(&voice5, &tts5::automationvoice::EndStream,
                         [this] { speech.voice5EndStream(); });
        // Logs the tone with each argument cut to an integer, e.g. "tone 2000 20 1".
        speech.tone = [this](double note, double duration, double octave) {
            log.calls.push_back("tone " + std::to_string(int(note)) + " " +
                                std::to_string(int(duration)) + " " + std::to_string(int(octave)));
        };
    }
    void usesapi5() { speech.flags.usesapi5 = true; }
    // Runs f after ms on the event loop (inside whatever wait is then running).
    static void at(int ms, std::function<void()> f) { QTimer::singleShot(ms, Qt::PreciseTimer, f); }

    fakespeech::journal log;
    fakespeech::ranges r;
    // Both speak for 60 ms, which the timing checks rely on.
    fakespeech::engine engine4{log, r, 60};
    fakespeech::voice voice5{log, 60};
    std::uint32_t key = 0;
    speechfront speech;
};

// Each engine must hold say for its 60 ms (55 allows for timer slack) and clear its speaking flag.
// The journal shows one TextData and one Speak with flags 1.
TEST_F(front, saywaitsfortheendoftheaudioinbothengines) {
    for (bool sapi5 : {false, true}) {
        speech.flags.usesapi5 = sapi5;
        QElapsedTimer clock;
        clock.start();
        speech.say("Vlak");
        EXPECT_GE(clock.elapsed(), 55) << sapi5;
        EXPECT_LT(clock.elapsed(), 1000) << sapi5;
        EXPECT_FALSE(speech.flags.sapi4speaking);
        EXPECT_FALSE(speech.flags.sapi5speaking);
    }
    EXPECT_EQ(log.calls, (std::vector<std::string>{"TextData Vlak", "Speak 1 Vlak"}));
}

// Empty text reaches nothing through say; through sayasync only the system voice is called, with
// empty text. Forbidden text reaches neither engine. stopspeech after each row clears whatever the
// row started.
TEST_F(front, emptyandforbiddentexts) {
    struct row {
        bool sapi5, allowed;
        const char *text;
        std::vector<std::string> bysay, bysayasync;
    };
    for (const row &c : {
             row{false, true, "", {}, {}},
             row{true, true, "", {}, {"Speak 1 "}},
             row{false, false, "x", {}, {}},
             // The voice switched off is off for the system voice too.
             row{true, false, "x", {}, {}},
         }) {
        speech.flags.usesapi5 = c.sapi5;
        speech.flags.voiceallowed = c.allowed;
        log.calls.clear();
        QElapsedTimer clock;
        clock.start();
        speech.say(c.text);
        EXPECT_EQ(log.calls, c.bysay) << c.sapi5 << c.allowed;
        if (c.bysay.empty()) {
            EXPECT_LT(clock.elapsed(), 30) << "returns at once";
        }
        log.calls.clear();
        speech.sayasync(c.text);
        EXPECT_EQ(log.calls, c.bysayasync) << c.sapi5 << c.allowed;
        speech.stopspeech();
    }
}

// sayasync leaves sapi4speaking set because the 60 ms end has not come yet; an empty sayasync on
// the system voice is still passed on.
TEST_F(front, sayasyncreturnsatonce) {
    QElapsedTimer clock;
    clock.start();
    speech.sayasync("Tunel");
    EXPECT_LT(clock.elapsed(), 30);
    EXPECT_TRUE(speech.flags.sapi4speaking);
    usesapi5();
    speech.sayasync("");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"TextData Tunel", "Speak 1 "}));
}

// With no tts4 engine object and usesapi5 off, say, sayasync and stopspeech call nothing.
TEST_F(front, withoutanengineobjectsayissilent) {
    speech.engine4 = nullptr;
    speech.say("Most");
    speech.sayasync("Most");
    speech.stopspeech();
    EXPECT_TRUE(log.calls.empty());
}

// A handler inside the outer wait speaks again and a later key stops the speech: the first end
// of audio ends both waits, the inner one first.
TEST_F(front, nestedwaitsendtogetherononeflag) {
    // 10000 ms keeps the audio going well past the stop at 40 ms, so only stopspeech can end the
    // waits.
    for (bool sapi5 : {false, true}) {
        speech.flags.usesapi5 = sapi5;
        engine4.speakms = voice5.speakms = 10000;
        std::vector<std::string> order;
        at(10, [&] {
            speech.say("vnútri");
            order.push_back("inner");
        });
        at(40, [&] { speech.stopspeech(); });
        QElapsedTimer clock;
        clock.start();
        speech.say("vonku");
        order.push_back("outer");
        EXPECT_LT(clock.elapsed(), 500) << sapi5;
        EXPECT_EQ(order, (std::vector<std::string>{"inner", "outer"})) << sapi5;
    }
}

// A ready engine that is speaking gets AudioReset; one that is not speaking, or not ready, gets
// nothing. The system voice gets Speak with flags 2 and empty text even when nothing is speaking.
TEST_F(front, stopspeechcases) {
    struct row {
        bool sapi5, ready, speaking;
        const char *call;
    };
    for (const row &c : {row{false, true, true, "AudioReset"}, row{false, true, false, ""},
                         row{false, false, true, ""}, row{true, true, false, "Speak 2 "}}) {
        log.calls.clear();
        speech.flags.usesapi5 = c.sapi5;
        if (c.speaking)
            speech.sayasync("dlhý text");
        speech.flags.engineready = c.ready;
        // Clears the sayasync entry so only what stopspeech sends is compared.
        log.calls.clear();
        speech.stopspeech();
        EXPECT_EQ(log.calls,
                  c.call[0] ? std::vector<std::string>{c.call} : std::vector<std::string>{})
            << c.sapi5 << c.ready << c.speaking;
        // Ends any audio left from the row so the next row starts silent.
        engine4.stop();
    }
}

TEST_F(front, echokey) {
    // Names are Windows-1250, as the key-echo file holds them.
    const auto cp = codepage::utf8tocp1250;
    // Entry 5 repeats 'a', but the rows show only entry 0 is spoken, so the first match wins.
    // Entry 4 has an empty name.
    speech.echokeys[0] = {'a', cp("malé a")};
    speech.echokeys[1] = {'A', cp("veľké a")};
    speech.echokeys[2] = {'\x8E', cp("veľké ž")};
    speech.echokeys[3] = {'\xA7', "paragraf"};
    speech.echokeys[4] = {'B', ""};
    speech.echokeys[5] = {'a', "druhé a"};
    struct row {
        const char *key;
        std::vector<std::string> calls;
    };
    // A single capital key sounds the 2000/20/1 tone before its name, even with no entry (C) or an
    // empty name (B). A lowercase key, or "\xA7", gets no tone. "Aa" speaks the entry for its
    // first character without the tone, and an empty key does nothing.
    for (const row &c : {
             row{"A", {"tone 2000 20 1", "TextData " + cp("veľké a")}},
             row{"a", {"TextData " + cp("malé a")}},
             row{"\x8E", {"tone 2000 20 1", "TextData " + cp("veľké ž")}},
             row{"\xA7", {"TextData paragraf"}},
             row{"Aa", {"TextData " + cp("veľké a")}},
             row{"B", {"tone 2000 20 1"}},
             row{"C", {"tone 2000 20 1"}},
             row{"", {}},
         }) {
        log.calls.clear();
        speech.echokey(c.key);
        EXPECT_EQ(log.calls, c.calls) << c.key;
        EXPECT_FALSE(speech.flags.sapi4speaking) << "echokey waits like say";
    }
    log.calls.clear();
    // A key of one NUL, and any key while the engine is not ready, produce nothing, not even the
    // tone.
    speech.echokey(std::string(1, '\0'));
    speech.flags.engineready = false;
    speech.echokey("A");
    EXPECT_TRUE(log.calls.empty());

    speech.flags.engineready = true;
    // On the system voice the name goes out in UTF-8 with flags 9, and echokey returns without
    // waiting.
    usesapi5();
    QElapsedTimer clock;
    clock.start();
    speech.echokey("a");
    EXPECT_LT(clock.elapsed(), 30) << "the system voice is not waited for";
    EXPECT_EQ(log.calls, (std::vector<std::string>{"Speak 9 malé a"}));
}

// With no entries, a lowercase key is silent and a capital only sounds the tone.
TEST_F(front, echokeyfindsnothinginanemptytable) {
    speech.echokey("x");
    speech.echokey("X");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"tone 2000 20 1"}));
}

// Each table holds 44 characters in pairs, small then capital, followed by one more at position 44
// that is not a capital. Characters below 128 are checked against A to Z only. At 128 and above,
// iscapital is true exactly at the odd positions.
TEST(iscapital, everytable) {
    for (int t = 0; t < capitals::tablecount; ++t) {
        const std::string pairs(capitals::letterpairs[t]);
        ASSERT_EQ(pairs.size(), 45u) << t;
        for (int i = 0; i < 44; ++i) {
            const char c = pairs[std::size_t(i)];
            if (static_cast<unsigned char>(c) < 128)
                continue; // unaccented stand-ins follow the A to Z rule
            EXPECT_EQ(iscapital(c, t), i % 2 == 1) << "table " << t << " position " << i + 1;
        }
        EXPECT_FALSE(iscapital(pairs[44], t)) << t;
        for (int c = 0; c < 128; ++c)
            EXPECT_EQ(iscapital(char(c), t), c >= 'A' && c <= 'Z') << t << " " << c;
    }
    // Windows-1250: every capital of the pairs, and nothing else of 128 and above.
    const std::string caps =
        "\xC1\xC4\xC8\xCF\xC9\xCC\xCD\xC5\xBC\xD2\xD3\xD4\xD6\xC0\xD8\x8A\x8D\xDA\xD9\xDC\xDD\x8E";
    // Only table 2 is checked over the whole upper half against the caps list.
    for (int c = 128; c < 256; ++c)
        EXPECT_EQ(iscapital(char(c), 2), caps.find(char(c)) != std::string::npos) << c;
}

} // namespace
