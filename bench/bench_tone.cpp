// bench_tone: figures for the tones, measured through OpenAL into the PulseAudio server's
// default sink and recorded from its monitor:
//   - tone length error: requested duration against the recorded length, for playnotes and for
//     a looping wave stopped by a timer (how tones ended before they were queued for their
//     length);
//   - latency: from the playnotes call to the first audible sample of the sink, also right
//     after an idle spell, when the device has paused its mixer and the play resumes it;
//   - CPU used by the process during a 5-second tone wait;
//   - how long beep's play-and-wait runs past the end of the beep.
// Needs a PulseAudio server (the test session's null sink will do); says so and ends if none.

#include "platform/audio/devicewavelist.h"
#include "platform/loop/loop.h"
#include "runtime/sounds.h"
#include "tests/analysis/recorder.h"
#include "tests/analysis/wavanalysis.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>
#include <utility>

namespace {

using steady = std::chrono::steady_clock;
using ms = std::chrono::milliseconds;

double millis(steady::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double cpums(int who) {
    rusage u{};
    getrusage(who, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

std::vector<std::int16_t> cycles(int k, int n) {
    std::vector<std::int16_t> s(n);
    for (int i = 0; i < n; ++i)
        s[i] = std::int16_t(12000 * std::sin(2 * M_PI * k * i / n));
    return s;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The sounding stretches of a recording from sample `from` on: runs of loud samples, split
// where it stays quiet for 60 ms or more. Start and end in samples.
std::vector<std::pair<std::size_t, std::size_t>> bursts(const std::vector<std::int16_t> &s,
                                                        std::size_t from) {
    const std::size_t gap = analysis::recorder::rate * 6 / 100;
    std::vector<std::pair<std::size_t, std::size_t>> found;
    for (std::size_t i = from; i < s.size(); ++i) {
        if (std::abs(s[i]) < 1000)
            continue;
        if (found.empty() || i - found.back().second > gap)
            found.push_back({i, i + 1});
        else
            found.back().second = i + 1;
    }
    return found;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (!analysis::recorder::serverreachable()) {
        std::printf("bench_tone: no PulseAudio server reachable; nothing measured\n");
        return 0;
    }
    qputenv("ALSOFT_DRIVERS", "pulse");
    audio::sounddevice device;
    if (device.silent()) {
        std::printf("bench_tone: %s; nothing measured\n", device.description().c_str());
        return 0;
    }
    audio::devicewavelist waves(device);
    waves.load({{"snd11", 22050, cycles(64, 4096)}, {"beep", 48000, cycles(225, 7200)}});
    soundcommands sounds(waves);
    std::printf("device: %s, mixing at %d samples/s\n", device.description().c_str(),
                device.outputrate());

    const double proc0 = cpums(RUSAGE_SELF), thread0 = cpums(RUSAGE_THREAD);
    const auto start = steady::now();
    sounds.playnotes({1000}, 5000, 1);
    const double wall = millis(steady::now() - start);
    std::printf("5-second tone wait (%.1f ms): CPU of the UI thread %.2f ms, of the whole "
                "process (OpenAL mixing included) %.2f ms\n",
                wall, cpums(RUSAGE_THREAD) - thread0, cpums(RUSAGE_SELF) - proc0);

    analysis::recorder rec;
    if (!rec.start()) {
        std::printf("bench_tone: parec delivers nothing; nothing measured\n");
        return 0;
    }

    // The game's lengths and the sounds dialog's test tone (100 ms), played by playnotes and,
    // for comparison under the same load, the way tones used to end: a looping wave stopped
    // by a precise timer, which lands on the output's next mixing period. Each tone is
    // followed by 250 ms of quiet; the recording is cut into its sounding stretches afterwards.
    const std::vector<int> lengths{50, 100, 110, 140, 200, 225, 700, 900};
    constexpr int reps = 5;
    audio::waveitem &voice = waves.find("snd11");
    auto timerstop = [&](int duration) {
        voice.setloop(true);
        voice.setfrequency(64000);
        voice.setvolume(0);
        voice.play(false);
        bool waiting = true;
        QTimer::singleShot(duration, Qt::PreciseTimer, [&] { waiting = false; });
        loop::waitwhile(waiting);
        voice.stop();
    };
    std::vector<double> latencies;
    for (const bool timed : {true, false}) {
        rec.collect(ms(300));
        std::vector<std::size_t> starts; // the recording's length at each call
        for (int duration : lengths)
            for (int rep = 0; rep < reps; ++rep) {
                starts.push_back(rec.samples().size());
                const auto call = steady::now();
                if (timed)
                    sounds.playnotes({1000}, duration, 1);
                else
                    timerstop(duration);
                rec.collect(ms(250));
                const auto found = bursts(rec.samples(), starts.back());
                if (timed && !found.empty())
                    latencies.push_back(millis(rec.timeofsample(double(found[0].first)) - call));
            }
        rec.collect(ms(200));
        starts.push_back(rec.samples().size());
        std::printf("\ntone length at the sink, %s (note 1000 = 1000 Hz), %d tones each:\n",
                    timed ? "playnotes (tones queued for their length)"
                          : "a looping wave stopped by a timer (the former way)",
                    reps);
        std::printf("%10s %10s %14s %12s %11s %7s\n", "requested", "median", "median |error|",
                    "mean |error|", "worst", "breaks");
        // A tone is what sounds between its call and the next one, first to last loud sample.
        // On a loaded machine the audio server now and then drops a piece of a stream that came
        // late, and a tone then sounds short: the median is the figure that holds, and tones
        // with a break in their cycles are counted apart.
        std::vector<double> all, clean;
        for (std::size_t l = 0; l < lengths.size(); ++l) {
            double sumerror = 0, worst = 0;
            int breaks = 0;
            std::vector<double> recorded, errors;
            for (int rep = 0; rep < reps; ++rep) {
                const std::size_t n = l * reps + std::size_t(rep);
                const std::vector<std::int16_t> slice(rec.samples().begin() + long(starts[n]),
                                                      rec.samples().begin() + long(starts[n + 1]));
                const analysis::tone t = analysis::analyse(slice, analysis::recorder::rate);
                const double length = t.found ? t.length * 1000 : 0;
                const double error = length - lengths[l];
                recorded.push_back(length);
                errors.push_back(std::abs(error));
                sumerror += std::abs(error);
                worst = std::abs(error) > std::abs(worst) ? error : worst;
                all.push_back(std::abs(error));
                if (t.found && t.glitches == 0 && bursts(slice, 0).size() == 1)
                    clean.push_back(std::abs(error));
                else
                    ++breaks;
            }
            std::printf("%7d ms %7.2f ms %11.2f ms %9.2f ms %+8.2f ms %7d\n", lengths[l],
                        median(recorded), median(errors), sumerror / reps, worst, breaks);
        }
        auto mean = [](const std::vector<double> &v) {
            double sum = 0;
            for (double e : v)
                sum += e;
            return v.empty() ? 0.0 : sum / double(v.size());
        };
        auto most = [](const std::vector<double> &v) {
            return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
        };
        std::printf("all %zu tones: median |error| %.2f ms, mean %.2f ms, worst %.2f ms; the %zu "
                    "without a break: mean %.2f ms, worst %.2f ms (goal <= 2 ms)\n",
                    all.size(), median(all), mean(all), most(all), clean.size(), mean(clean),
                    most(clean));
    }
    std::printf("\nplaynotes to first audible sample: median %.2f ms, min %.2f, max %.2f "
                "(an upper bound: includes the recorder's shortest delivery delay)\n",
                median(latencies), *std::min_element(latencies.begin(), latencies.end()),
                *std::max_element(latencies.begin(), latencies.end()));

    // The same tone with the device running (50 ms after the last one) and after an idle spell
    // (the device pauses within 200 ms of silence; the play resumes it).
    std::vector<double> awake, resumed, wakecost;
    int pausedbefore = 0;
    for (int rep = 0; rep < 10; ++rep) {
        const bool idle = rep % 2 == 1;
        rec.collect(ms(idle ? 400 : 50));
        pausedbefore += idle && device.paused();
        const std::size_t from = rec.samples().size();
        const auto call = steady::now();
        sounds.playnotes({1000}, 50, 1);
        rec.collect(ms(150));
        const std::vector<std::int16_t> slice(rec.samples().begin() + long(from),
                                              rec.samples().end());
        const analysis::tone t = analysis::analyse(slice, analysis::recorder::rate);
        if (t.found)
            (idle ? resumed : awake)
                .push_back(millis(
                    rec.timeofsample(double(from) + t.onset * analysis::recorder::rate) - call));
    }
    for (int rep = 0; rep < 5; ++rep) {
        rec.collect(ms(400));
        const auto w = steady::now();
        device.wake();
        wakecost.push_back(millis(steady::now() - w));
    }
    std::printf("\nplaynotes to first audible sample, device running: median %.2f ms (%zu tones); "
                "after an idle spell (paused before %d of 5): median %.2f ms, max %.2f (%zu "
                "tones); resuming the device takes %.3f ms (median)\n",
                median(awake), awake.size(), pausedbefore, median(resumed),
                resumed.empty() ? 0.0 : *std::max_element(resumed.begin(), resumed.end()),
                resumed.size(), median(wakecost));

    std::vector<double> overrun;
    for (int rep = 0; rep < 5; ++rep) {
        const auto b = steady::now();
        sounds.beep();
        overrun.push_back(millis(steady::now() - b) - 150);
        rec.collect(ms(50));
    }
    std::printf("\nbeep (150 ms) play-and-wait returns after its end: median %+.2f ms, "
                "max %+.2f ms\n",
                median(overrun), *std::max_element(overrun.begin(), overrun.end()));
    rec.stop();
    return 0;
}
