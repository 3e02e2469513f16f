// Speech latencies at the audio stream: print-to-first-audio of the embedded engine with and
// without the leading-silence trim, key-to-silence (AudioReset), and the same two figures for
// speech-dispatcher when a daemon answers.
#include "platform/audio/pcmstream.h"
#include "platform/codepage/cp1250.h"
#include "platform/loop/loop.h"
#include "platform/tts4/espeakengine.h"
#include "platform/tts5/tts5.h"
#include "tests/unit/speech/speechfakes.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Notes when the first audible sample of an utterance would sound: the time it was queued plus
// the samples ahead of it. Plays out in real time like the tests' stream.
class timingstream : public speechtest::recordingstream {
  public:
    // Called before each utterance: it clears the count of quiet samples and marks the first
    // audible sample as not yet found, so the wait in main looks for a fresh value.
    void arm() {
        ahead = 0;
        firstaudiblems = -1;
    }
    // Until a sample of magnitude 64 or more arrives, quiet samples are added to ahead. The first
    // loud one gets the current clock time plus the playing time of the samples before it. For
    // example, 4410 quiet samples earlier plus 90 in this buffer, at 22050 Hz, put it 4500/22050 s
    // = 204.08 ms after now.
    void queue(const std::int16_t *s, std::size_t n, int rate) override {
        if (firstaudiblems < 0) {
            const std::int16_t *loud =
                std::find_if(s, s + n, [](std::int16_t v) { return std::abs(v) >= 64; });
            if (loud != s + n)
                firstaudiblems =
                    clock.nsecsElapsed() / 1e6 + 1000.0 * double(ahead + (loud - s)) / rate;
            else
                ahead += n;
        }
        // Every buffer, quiet or not, is passed on to the recording stream.
        recordingstream::queue(s, n, rate);
    }

    double firstaudiblems = -1;

  private:
    // Quiet samples queued since arm, counted in samples, not milliseconds.
    std::size_t ahead = 0;
};

// Keeps the engine's audio start and stop notifications. stopms is the stream clock's time at the
// last stop, or 0 while no clock is set.
class sink : public tts4::notifysink {
  public:
    void AudioStart(std::uint64_t) override { speaking = true; }
    void AudioStop(std::uint64_t) override {
        speaking = false;
        stopms = clock ? clock->nsecsElapsed() / 1e6 : 0;
    }
    bool speaking = false;
    double stopms = 0;
    QElapsedTimer *clock = nullptr;
};

// Takes its argument by value, so sorting leaves the caller's samples as they were; an empty list
// gives 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// An empty list prints zeros for the median, minimum and maximum.
void report(const char *what, const std::vector<double> &v) {
    std::printf("%-52s median %7.2f ms  min %7.2f  max %7.2f  (n=%zu)\n", what, median(v),
                v.empty() ? 0 : *std::min_element(v.begin(), v.end()),
                v.empty() ? 0 : *std::max_element(v.begin(), v.end()), v.size());
}

// UTF-8 sentences, converted to Windows-1250 before the engine gets them; short and long texts are
// mixed.
const char *texts[] = {"Vlak odchádza zo stanice.",
                       "Nastúpilo päť cestujúcich.",
                       "Ďalšia zastávka: Žilina.",
                       "Koľko cestujúcich vystúpilo?",
                       "Tunel.",
                       "Most.",
                       "Železničné priecestie.",
                       "Výborne!"};

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int rounds = 5;

    // Without an enumerator the embedded engine cannot be measured, and the run ends with status
    // 1.
    auto modes = tts4::createenumerator();
    if (!modes) {
        std::printf("espeak-ng unavailable\n");
        return 1;
    }
    tts4::modeinfo slovak;
    std::uint32_t fetched = 0;
    modes->Reset();
    // Takes the first mode the enumerator offers and selects it with the timing stream as its
    // output.
    modes->Next(1, &slovak, &fetched);
    timingstream out;
    std::unique_ptr<tts4::central> engine;
    modes->Select(slovak.gModeID, &engine, &out);
    sink s;
    // The sink stamps stop times on the stream's own clock, so the two times compare directly.
    s.clock = &out.clock;
    std::uint32_t key = 0;
    engine->Register(&s, &key);
    // The trim switch is on the espeak engine only; the cast of a reference throws if the engine
    // is of another kind.
    auto &knobs = dynamic_cast<tts4::espeakengine &>(*engine);

    // Each trim setting runs 5 rounds over the 8 texts, giving 40 samples.
    for (bool trim : {false, true}) {
        knobs.settrimsilence(trim);
        std::vector<double> latency;
        for (int r = 0; r < rounds; ++r) {
            for (const char *t : texts) {
                const std::string text = codepage::utf8tocp1250(t);
                out.arm();
                const double t0 = out.clock.nsecsElapsed() / 1e6;
                // The length passed includes the terminating zero.
                engine->TextData(0, 0, text.c_str(), text.size() + 1);
                // Waits at most 2000 ms for the first audible sample.
                loop::waituntil([&] { return out.firstaudiblems >= 0; }, 2000);
                latency.push_back(out.firstaudiblems - t0);
                engine->AudioReset(); // no need to hear it out
            }
        }
        report(trim ? "embedded: print to first audio, silence trimmed"
                    : "embedded: print to first audio, untrimmed",
               latency);
    }

    knobs.settrimsilence(true);
    std::vector<double> stop;
    for (int r = 0; r < 20; ++r) {
        const std::string text = codepage::utf8tocp1250(texts[r % 8]);
        engine->TextData(0, 0, text.c_str(), text.size() + 1);
        // This wait never succeeds, so it lasts its whole timeout: 60 ms plus 7 ms per round. The
        // reset therefore lands at a different point in each utterance, from 60 ms in round 0 to
        // 193 ms in round 19.
        loop::waituntil([] { return false; }, 60 + 7 * r);
        const double t0 = out.clock.nsecsElapsed() / 1e6;
        engine->AudioReset();
        // If the stream still plays after the reset, 1e9 makes the sample show as huge. Otherwise
        // silence is the later of the stop notice and now.
        const double silent = out.playing() ? 1e9 : out.clock.nsecsElapsed() / 1e6;
        stop.push_back(std::max(s.stopms, silent) - t0);
    }
    report("embedded: key to silence (AudioReset to AudioStop)", stop);

    tts5::options o;
    // With autospawn off, only a daemon that is already running is used. If none answers within
    // 3000 ms, the rest is skipped with status 0.
    o.autospawn = false;
    auto voice = tts5::createvoice(&out, o);
    voice->setEventInterests(tts5::sveallevents);
    voice->prepare();
    if (!loop::waituntil([&] { return tts5::usesdaemon(*voice); }, 3000)) {
        std::printf("speech-dispatcher: no daemon reachable, skipped\n");
        return 0;
    }
    int started = 0, ended = 0;
    double startms = 0, endms = 0;
    // The start and end signals record the utterance number and the time. Speak returns its number
    // through n, so each signal is matched to its own utterance.
    QObject::connect(voice.get(), &tts5::automationvoice::StartStream, [&](int n, qint64) {
        started = n;
        startms = out.clock.nsecsElapsed() / 1e6;
    });
    QObject::connect(voice.get(), &tts5::automationvoice::EndStream, [&](int n, qint64) {
        ended = n;
        endms = out.clock.nsecsElapsed() / 1e6;
    });
    std::vector<double> begin, cut;
    for (int r = 0; r < 10; ++r) {
        int n = 0;
        const double t0 = out.clock.nsecsElapsed() / 1e6;
        voice->Speak(QString::fromUtf8(texts[r % 8]), tts5::svsflagsasync, &n);
        // An utterance that has not started within 3000 ms is left out of both figures.
        if (!loop::waituntil([&] { return started == n; }, 3000))
            continue;
        begin.push_back(startms - t0);
        // Lets 100 ms of speech pass before the purge.
        loop::waituntil([] { return false; }, 100);
        const double t1 = out.clock.nsecsElapsed() / 1e6;
        // Speaks an empty text with the purge flag. The cut is counted only if the end signal
        // names this utterance.
        voice->Speak("", tts5::svsfpurgebeforespeak);
        if (ended == n)
            cut.push_back(endms - t1);
    }
    report("speech-dispatcher: speak to start-of-stream", begin);
    report("speech-dispatcher: purge to end-of-stream", cut);
    return 0;
}
