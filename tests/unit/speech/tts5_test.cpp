#include "platform/tts5/tts5.h"
#include "tests/unit/speech/fakedaemon.h"
#include "tests/unit/speech/speechfakes.h"

#include <QElapsedTimer>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <string>

using namespace speechtest;

namespace {

// Records the stream events of a voice.
struct listener {
    explicit listener(tts5::automationvoice &v) {
        QObject::connect(&v, &tts5::automationvoice::StartStream,
                         [this](int s, qint64) { started.push_back(s); });
        QObject::connect(&v, &tts5::automationvoice::EndStream,
                         [this](int s, qint64) { ended.push_back(s); });
    }
    bool ended_(int s) const { return std::find(ended.begin(), ended.end(), s) != ended.end(); }
    std::vector<int> started, ended;
};

// Measures the longest time the event loop went without running a 10 ms timer.
struct ticker {
    ticker() {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout,
                         [this] { maxgap = std::max(maxgap, clock.restart()); });
        clock.start();
        timer.start();
    }
    QTimer timer;
    QElapsedTimer clock;
    qint64 maxgap = 0;
};

} // namespace

TEST(tts5, unreachabledaemonfallsbacktotheembeddedengine) {
    recordingstream out(50.0);
    tts5::options o;
    o.address = "unix_socket:/nonexistent/vlak/speechd.sock";
    o.autospawn = false;
    auto voice = tts5::createvoice(&out, o);
    listener l(*voice);
    EXPECT_EQ(voice->setEventInterests(tts5::sveallevents), tts4::s_ok);
    EXPECT_FALSE(tts5::usesdaemon(*voice));

    int first = 0, second = 0;
    ASSERT_EQ(voice->Speak(QString::fromUtf8("Dobrý deň."), tts5::svsflagsasync, &first),
              tts4::s_ok);
    ASSERT_EQ(voice->Speak("<speak>Ahoj <break time=\"10ms\"/> svet.</speak>",
                           tts5::svsflagsasync | tts5::svsfisxml, &second),
              tts4::s_ok);
    EXPECT_NE(first, second);
    EXPECT_TRUE(loop::waituntil([&] { return l.ended_(first) && l.ended_(second); }, 5000));
    EXPECT_EQ(l.started, (std::vector<int>{first, second}));
    EXPECT_GT(out.samples.size(), std::size_t(out.rate / 2)) << "the fallback spoke";

    // Synchronous Speak returns after its end; purge ends what is queued at once.
    int third = 0;
    ASSERT_EQ(voice->Speak("Tri.", tts5::svsfdefault, &third), tts4::s_ok);
    EXPECT_TRUE(l.ended_(third));
    int fourth = 0;
    voice->Speak("Toto je dlhšia veta, ktorú preruší čistenie.", tts5::svsflagsasync, &fourth);
    ASSERT_FALSE(l.ended_(fourth));
    voice->Speak("", tts5::svsfpurgebeforespeak);
    EXPECT_TRUE(l.ended_(fourth));
    EXPECT_EQ(l.started.size(), l.ended.size());
}

// A daemon busy with another client's long speech holds our texts in its queue: as long as it
// answers, it is waited for, however long.
TEST(tts5, adaemonthatanswersisnotgivenupforaslowqueue) {
    fakedaemon daemon;
    recordingstream out(50.0);
    tts5::options o;
    o.address = daemon.address();
    o.autospawn = false;
    o.deadlinebasems = 300;
    o.deadlineperchar = 0;
    auto voice = tts5::createvoice(&out, o);
    listener l(*voice);
    voice->setEventInterests(tts5::sveallevents);
    voice->prepare();
    ASSERT_TRUE(loop::waituntil([&] { return tts5::usesdaemon(*voice); }, 3000));

    int a = 0;
    ASSERT_EQ(voice->Speak("Prvá.", tts5::svsflagsasync, &a), tts4::s_ok);
    loop::waituntil([] { return false; }, 1500);
    EXPECT_TRUE(tts5::usesdaemon(*voice));
    EXPECT_EQ(daemon.messages, 1);
    EXPECT_FALSE(l.ended_(a));
    EXPECT_TRUE(out.samples.empty());
}

// A daemon that stops answering, at any point, is given up within a second, and the embedded
// engine says what happened and then the texts the daemon held, in order. No call of the UI
// thread waits for the daemon meanwhile.
TEST(tts5, adaemonthatstopsansweringgiveswaytotheembeddedengine) {
    struct when {
        const char *name;
        bool answersatfirst;
        bool begins;
        int withinms;
    };
    const when cases[] = {
        {"a socket that never answers", false, false, 1500 + 300},
        {"stopped with a text queued", true, false, 800 + 200 + 300},
        {"stopped while speaking", true, true, 800 + 200 + 300},
    };
    for (const when &w : cases) {
        SCOPED_TRACE(w.name);
        fakedaemon daemon;
        daemon.answers = w.answersatfirst;
        daemon.begins = w.begins;
        recordingstream out(50.0);
        tts5::options o;
        o.address = daemon.address();
        o.autospawn = false;
        auto voice = tts5::createvoice(&out, o);
        int notices = 0;
        tts5::setlostnotice(*voice, [&] {
            ++notices;
            return QStringLiteral("Hlas neodpoveda.");
        });
        listener l(*voice);
        voice->setEventInterests(tts5::sveallevents);
        ticker tick;
        voice->prepare();
        if (w.answersatfirst) {
            ASSERT_TRUE(loop::waituntil([&] { return tts5::usesdaemon(*voice); }, 3000));
            int first = 0;
            voice->Speak("Prvá.", tts5::svsflagsasync, &first);
            ASSERT_TRUE(loop::waituntil([&] { return daemon.messages == 1; }, 3000));
            if (w.begins) {
                ASSERT_TRUE(loop::waituntil([&] { return !l.started.empty(); }, 3000));
            }
            daemon.answers = false;
        }
        QElapsedTimer t;
        t.start();
        int a = 0, b = 0;
        ASSERT_EQ(voice->Speak("Druhá.", tts5::svsflagsasync, &a), tts4::s_ok);
        ASSERT_EQ(voice->Speak("Tretia.", tts5::svsflagsasync, &b), tts4::s_ok);
        EXPECT_LT(t.elapsed(), 50) << "Speak returned at once";
        EXPECT_TRUE(loop::waituntil([&] { return !out.samples.empty(); }, 5000));
        EXPECT_LT(t.elapsed(), w.withinms) << "the embedded engine spoke in time";
        EXPECT_FALSE(tts5::usesdaemon(*voice));
        EXPECT_TRUE(loop::waituntil([&] { return l.ended_(a) && l.ended_(b); }, 5000));
        EXPECT_EQ(l.started.size(), l.ended.size());
        EXPECT_EQ(notices, 1);
        EXPECT_LT(tick.maxgap, 200) << "the event loop kept running";

        // Later texts go straight to the embedded engine, with no second notice.
        int c = 0;
        ASSERT_EQ(voice->Speak("Štvrtá.", tts5::svsfdefault, &c), tts4::s_ok);
        EXPECT_TRUE(l.ended_(c));
        EXPECT_EQ(notices, 1);
        // Ending the voice does not wait for the stuck daemon either.
        t.restart();
        voice.reset();
        EXPECT_LT(t.elapsed(), 50);
    }
}

// A text the daemon began to speak whose end never comes is spoken by the embedded engine.
TEST(tts5, abegunutterancewhoseendnevercomesgiveswaytothefallback) {
    fakedaemon daemon;
    daemon.begins = true;
    recordingstream out(50.0);
    tts5::options o;
    o.address = daemon.address();
    o.autospawn = false;
    o.deadlinebasems = 300;
    o.deadlineperchar = 0;
    auto voice = tts5::createvoice(&out, o);
    listener l(*voice);
    voice->setEventInterests(tts5::sveallevents);

    QElapsedTimer t;
    t.start();
    int a = 0, b = 0;
    ASSERT_EQ(voice->Speak("Prvá.", tts5::svsflagsasync, &a), tts4::s_ok);
    ASSERT_EQ(voice->Speak("Druhá.", tts5::svsflagsasync, &b), tts4::s_ok);
    EXPECT_TRUE(out.samples.empty());
    EXPECT_TRUE(loop::waituntil([&] { return l.ended_(a) && l.ended_(b); }, 5000));
    EXPECT_GE(t.elapsed(), 300);
    EXPECT_FALSE(tts5::usesdaemon(*voice));
    EXPECT_EQ(l.started, (std::vector<int>{a, b}));
    EXPECT_GT(out.samples.size(), std::size_t(out.rate / 4)) << "both texts were spoken";
}

// Nothing is connected before the voice is prepared or speaks.
TEST(tts5, novoicenoconnection) {
    fakedaemon daemon;
    recordingstream out(50.0);
    tts5::options o;
    o.address = daemon.address();
    o.autospawn = false;
    auto voice = tts5::createvoice(&out, o);
    voice->setEventInterests(tts5::sveallevents);
    loop::waituntil([] { return false; }, 300);
    EXPECT_EQ(daemon.clients, 0);
    voice->prepare();
    EXPECT_TRUE(loop::waituntil([&] { return tts5::usesdaemon(*voice); }, 3000));
}

// Needs a running speech-dispatcher with an audio output (the test command starts one with a
// PulseAudio null sink); skipped when none answers.
TEST(tts5, speaksthrougharealdaemon) {
    recordingstream out(50.0);
    tts5::options o;
    o.autospawn = false;
    auto voice = tts5::createvoice(&out, o);
    listener l(*voice);
    voice->setEventInterests(tts5::sveallevents);
    voice->prepare();
    if (!loop::waituntil([&] { return tts5::usesdaemon(*voice); }, 3000))
        GTEST_SKIP() << "no speech-dispatcher daemon reachable";

    int a = 0, b = 0;
    ASSERT_EQ(voice->Speak("Hello.", tts5::svsflagsasync, &a), tts4::s_ok);
    ASSERT_EQ(voice->Speak("<speak>Hello <break time=\"50ms\"/> again.</speak>",
                           tts5::svsflagsasync | tts5::svsfisxml, &b),
              tts4::s_ok);
    EXPECT_TRUE(loop::waituntil([&] { return l.ended_(a) && l.ended_(b); }, 10000));
    EXPECT_EQ(l.started, (std::vector<int>{a, b}));
    EXPECT_TRUE(tts5::usesdaemon(*voice));
    EXPECT_TRUE(out.samples.empty()) << "nothing went to the fallback";

    // Purge cuts a long text off: its end comes at once.
    int c = 0;
    voice->Speak("This is a long sentence that the purge will cut off well before its end.",
                 tts5::svsflagsasync, &c);
    loop::waituntil([&] { return !l.started.empty() && l.started.back() == c; }, 3000);
    QElapsedTimer t;
    t.start();
    voice->Speak("", tts5::svsfpurgebeforespeak);
    EXPECT_TRUE(l.ended_(c));
    EXPECT_LT(t.elapsed(), 100);
    EXPECT_TRUE(tts5::usesdaemon(*voice));
}
