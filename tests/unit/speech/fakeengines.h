/*
 * Supplies tts4 and tts5 objects for tests: an enumerator that lists named modes and hands out an
 * engine on Select, that engine with its attribute object, and a system voice. Every object writes
 * its calls as text into a shared journal that tests compare afterwards. The engine and the voice
 * report audio start and end through the same sink callbacks and signals a caller listens to. They
 * drive those reports with Qt timers, so ends arrive only while an event loop is running.
 */
#pragma once

#include "platform/tts4/tts4.h"
#include "platform/tts5/tts5.h"

#include <QTimer>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Engines that speak nothing: they record what they are given and report the start and end of
// their "audio" as the real ones do, the end after a set time on the UI thread's event loop.
namespace fakespeech {

struct journal {
    std::vector<std::string> calls; // "TextData <text>", "Inject <tags>", "AudioReset", ...
    // Counts entries that begin with prefix; an empty prefix counts every entry.
    int count(const std::string &prefix) const {
        return int(std::count_if(calls.begin(), calls.end(), [&](const std::string &c) {
            return c.compare(0, prefix.size(), prefix) == 0;
        }));
    }
    // Returns the rest of each matching entry after prefix, in journal order; e.g. with("TextData
    // ") gives the texts passed to TextData.
    std::vector<std::string> with(const std::string &prefix) const {
        std::vector<std::string> out;
        for (const std::string &c : calls)
            if (c.compare(0, prefix.size(), prefix) == 0)
                out.push_back(c.substr(prefix.size()));
        return out;
    }
};

// Attribute ranges of a fake engine; an attribute may be missing (e_notimpl).
struct ranges {
    bool speed = true, pitch = true, volume = true;
    std::uint32_t speedmin = 80, speedmax = 450, speedcur = 175;
    std::uint16_t pitchmin = 0, pitchmax = 99, pitchcur = 50;
    // A maximum of 0xFFFFFFFF means VolumeSet stores any value unchanged.
    std::uint32_t volumemin = 0, volumemax = 0xFFFFFFFF, volumecur = 0xFF00FF00;
};

class attributes : public tts4::attributes {
  public:
    explicit attributes(const ranges &r)
        : r(r), speed(r.speedcur), pitch(r.pitchcur), volume(r.volumecur) {}
    // Each Get or Set returns e_notimpl and touches nothing when its attribute is switched off in
    // the ranges. A Set clamps into the range, so PitchSet(200) with the default ranges stores 99.
    tts4::hresult PitchGet(std::uint16_t *v) override {
        return r.pitch ? (*v = pitch, 0) : tts4::e_notimpl;
    }
    tts4::hresult PitchSet(std::uint16_t v) override {
        return r.pitch ? (pitch = std::clamp(v, r.pitchmin, r.pitchmax), 0) : tts4::e_notimpl;
    }
    tts4::hresult SpeedGet(std::uint32_t *v) override {
        return r.speed ? (*v = speed, 0) : tts4::e_notimpl;
    }
    tts4::hresult SpeedSet(std::uint32_t v) override {
        return r.speed ? (speed = std::clamp(v, r.speedmin, r.speedmax), 0) : tts4::e_notimpl;
    }
    tts4::hresult VolumeGet(std::uint32_t *v) override {
        return r.volume ? (*v = volume, 0) : tts4::e_notimpl;
    }
    tts4::hresult VolumeSet(std::uint32_t v) override {
        return r.volume ? (volume = std::clamp(v, r.volumemin, r.volumemax), 0) : tts4::e_notimpl;
    }
    // A copy, so later changes to the test's ranges do not reach this object.
    ranges r;
    std::uint32_t speed;
    std::uint16_t pitch;
    std::uint32_t volume;
};

class engine : public tts4::central {
  public:
    // The end timer fires once, and its timeout stops the audio.
    engine(journal &log, const ranges &r, int speakms) : log(log), attrs(r), speakms(speakms) {
        end.setSingleShot(true);
        QObject::connect(&end, &QTimer::timeout, [this] { stop(); });
    }
    ~engine() override { stop(); }
    // Text is cut at the first NUL within size. AudioStart goes to every sink only when audio is
    // not already running. Each call restarts the end timer, so audio ends speakms after the last
    // text, not the first.
    tts4::hresult TextData(std::uint32_t, std::uint32_t, const char *data,
                           std::size_t size) override {
        log.calls.push_back("TextData " + std::string(data, strnlen(data, size)));
        if (!speaking) {
            speaking = true;
            for (tts4::notifysink *s : sinks)
                s->AudioStart(0);
        }
        end.start(speakms);
        return 0;
    }
    tts4::hresult Inject(const char *tags) override {
        log.calls.push_back("Inject " + std::string(tags));
        return 0;
    }
    // A failing resetresult is returned before stop, so the audio keeps running and no AudioStop
    // is sent.
    tts4::hresult AudioReset() override {
        log.calls.push_back("AudioReset");
        if (tts4::failed(resetresult))
            return resetresult;
        stop();
        return 0;
    }
    // Keys are 1-based positions in sinks; UnRegister ignores the key and drops every sink after
    // stopping.
    tts4::hresult Register(tts4::notifysink *sink, std::uint32_t *key) override {
        sinks.push_back(sink);
        *key = std::uint32_t(sinks.size());
        return 0;
    }
    tts4::hresult UnRegister(std::uint32_t) override {
        stop();
        sinks.clear();
        return 0;
    }
    // Hands out the engine's own attrs, which live only as long as the engine.
    tts4::hresult QueryAttributes(tts4::attributes **out) override {
        *out = &attrs;
        return 0;
    }
    // AudioStop goes out once per run of audio, however often stop is called, the destructor
    // included.
    void stop() {
        end.stop();
        if (!speaking)
            return;
        speaking = false;
        for (tts4::notifysink *s : sinks)
            s->AudioStop(0);
    }

    journal &log;
    attributes attrs;
    int speakms;
    tts4::hresult resetresult = 0; // a failure here stands for a broken engine
    bool speaking = false;
    std::vector<tts4::notifysink *> sinks;
    QTimer end;
};

class enumerator : public tts4::enumerator {
  public:
    // Each name becomes a mode with a fresh random id, so an id must be read back through Next
    // before it can be passed to Select.
    enumerator(journal &log, std::vector<std::string> names, ranges r = {}, int speakms = 1)
        : log(log), r(r), speakms(speakms) {
        for (const std::string &n : names)
            modes.push_back({QUuid::createUuid(), n, "sk", n});
    }
    tts4::hresult Reset() override {
        at = 0;
        return 0;
    }
    // Copies up to count modes from the cursor; s_false reports a short batch, e.g. Next(5) over
    // two modes fetches 2.
    tts4::hresult Next(std::uint32_t count, tts4::modeinfo *out, std::uint32_t *fetched) override {
        *fetched = 0;
        while (*fetched < count && at < modes.size())
            out[(*fetched)++] = modes[at++];
        return *fetched == count ? 0 : tts4::s_false;
    }
    // An unknown id gives e_unknownmode with nothing logged. The new engine shares the journal,
    // ranges and speakms. last keeps a plain pointer to it, while the caller's unique_ptr owns it.
    tts4::hresult Select(const QUuid &id, std::unique_ptr<tts4::central> *out,
                         audio::pcmstream *) override {
        const auto it = std::find_if(modes.begin(), modes.end(),
                                     [&](const tts4::modeinfo &m) { return m.gModeID == id; });
        if (it == modes.end())
            return tts4::e_unknownmode;
        log.calls.push_back("Select " + it->szModeName);
        auto e = std::make_unique<engine>(log, r, speakms);
        last = e.get();
        *out = std::move(e);
        return 0;
    }
    journal &log;
    ranges r;
    int speakms;
    std::vector<tts4::modeinfo> modes;
    std::size_t at = 0;
    engine *last = nullptr;
};

// The system voice: each utterance begins at once and ends after speakms; purge ends them all.
class voice : public tts5::automationvoice {
  public:
    voice(journal &log, int speakms, tts4::hresult interests = 0)
        : log(log), speakms(speakms), interests(interests) {}
    tts4::hresult setEventInterests(std::uint32_t) override { return interests; }
    void prepare() override { log.calls.push_back("prepare"); }
    // Each call takes the next stream number, even for empty text, which gets no events. Purge
    // ends every live stream before the new one starts. StartStream is posted for the next loop
    // turn and skipped if the stream was purged first. EndStream follows after speakms unless the
    // stream was purged.
    tts4::hresult Speak(const QString &text, std::uint32_t flags, int *stream) override {
        log.calls.push_back("Speak " + std::to_string(flags) + " " + text.toStdString());
        if (flags & tts5::svsfpurgebeforespeak) {
            for (int n : live)
                emit EndStream(n, 0);
            live.clear();
        }
        const int n = next++;
        if (stream)
            *stream = n;
        if (text.isEmpty())
            return 0;
        live.push_back(n);
        QTimer::singleShot(0, this, [this, n] {
            if (std::find(live.begin(), live.end(), n) != live.end())
                emit StartStream(n, 0);
        });
        QTimer::singleShot(speakms, this, [this, n] {
            const auto it = std::find(live.begin(), live.end(), n);
            if (it == live.end())
                return;
            live.erase(it);
            emit EndStream(n, 0);
        });
        return 0;
    }
    journal &log;
    int speakms;
    tts4::hresult interests; // a failure here stands for a voice that cannot connect
    int next = 1;
    // Streams begun and not yet ended, in the order they were begun.
    std::vector<int> live;
};

} // namespace fakespeech
