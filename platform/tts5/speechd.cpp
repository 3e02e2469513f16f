#include "platform/codepage/cp1250.h"
#include "platform/loop/loop.h"
#include "platform/tts5/speechdlink.h"
#include "platform/tts5/tts5.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <libspeechd.h>
#include <vector>

namespace tts5 {

namespace {

enum class spdevent { begin, end, cancel };

class spdvoice;

// libspeechd calls back on its own event thread, which also reads the replies to our commands:
// a callback may only post. The events go to every voice on the UI thread; message ids are
// unique within the daemon, so each voice takes only its own.
class dispatcher : public QObject {
  public:
    std::vector<spdvoice *> voices;
};

std::atomic<dispatcher *> thedispatcher{nullptr};

dispatcher *getdispatcher() {
    if (!thedispatcher.load())
        thedispatcher.store(new dispatcher); // lives as long as the process, like the thread
    return thedispatcher.load();
}

void post(std::size_t msgid, spdevent event);

QString striptags(const QString &xml) {
    static const QRegularExpression tag("<[^>]*>");
    QString plain = xml;
    plain.remove(tag);
    plain.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'");
    return plain.replace("&amp;", "&");
}

class spdvoice : public automationvoice {
  public:
    spdvoice(audio::pcmstream *fallbackaudio, const options &opts)
        : fallbackaudio(fallbackaudio), opts(opts), fallbacksink(this) {
        getdispatcher()->voices.push_back(this);
        deadline.setSingleShot(true);
        deadline.setTimerType(Qt::PreciseTimer);
        connect(&deadline, &QTimer::timeout, this, [this] { giveup(); });
        ping.setInterval(opts.pingms);
        connect(&ping, &QTimer::timeout, this, [this] {
            if (link && link->isopen() && !link->waiting())
                link->ping();
        });
    }

    ~spdvoice() override {
        dying = true;
        auto &voices = getdispatcher()->voices;
        voices.erase(std::remove(voices.begin(), voices.end(), this), voices.end());
        deadline.stop();
        ping.stop();
        link.reset(); // never waits: its thread closes the connection on its own
        if (fallbackengine)
            fallbackengine->UnRegister(fallbackkey);
    }

    hresult setEventInterests(std::uint32_t wanted) override {
        interests = wanted;
        return tts4::s_ok;
    }

    void prepare() override { startlink(); }

    hresult Speak(const QString &text, std::uint32_t flags, int *stream) override {
        if (flags & svsfisfilename)
            return tts4::e_notimpl;
        if (flags & svsfpurgebeforespeak)
            purge();
        const int number = nextstream++;
        if (stream)
            *stream = number;
        if (text.isEmpty())
            return tts4::s_ok;
        const bool xml = (flags & svsfisxml) != 0;
        startlink();
        // The first connection is waited for (in the event loop, within its time); while a
        // later one is tried, the embedded engine goes on speaking, and finishes what it has
        // before the daemon takes over, so the texts keep their order.
        if (link && (link->isopen() || !dropped.isValid()) && fallbackstreams.empty()) {
            speakdaemon(number, text, xml);
        } else if (hresult r = speakfallback(number, text, xml, false); failed(r)) {
            return r;
        }
        if (!(flags & svsflagsasync)) {
            const int outerstream = waitstream;
            const bool outerbusy = waitbusy;
            waitstream = number;
            waitbusy = live(number);
            loop::waitwhile(waitbusy);
            waitstream = outerstream;
            waitbusy = outerbusy && live(outerstream);
        }
        return tts4::s_ok;
    }

    void onevent(std::size_t msgid, spdevent event) {
        const auto it = std::find_if(queue.begin(), queue.end(),
                                     [msgid](const utterance &u) { return u.msgid == msgid; });
        if (it == queue.end()) {
            // The daemon's events may overtake the answer that tells us the message's id.
            early.push_back({msgid, event});
            if (early.size() > 64)
                early.pop_front();
            return;
        }
        if (event == spdevent::begin) {
            const bool first = !it->started;
            it->started = true;
            if (it == queue.begin())
                armdeadline();
            if (first)
                emitstart(it->stream);
            return;
        }
        const int number = it->stream;
        const bool front = it == queue.begin();
        queue.erase(it);
        if (front)
            armdeadline();
        if (queue.empty())
            ping.stop();
        emitend(number);
    }

    bool usingdaemon() const { return link && link->isopen(); }

    std::function<QString()> lostnotice;

  private:
    struct utterance {
        int stream;
        std::size_t msgid; // 0 until the daemon has taken it
        QString text;
        bool xml;
        bool started;
    };

    // Ends the fallback's streams when the embedded engine's audio stops.
    class sink : public tts4::notifysink {
      public:
        explicit sink(spdvoice *owner) : owner(owner) {}
        void AudioStart(std::uint64_t) override {}
        void AudioStop(std::uint64_t) override { owner->fallbackstopped(); }

      private:
        spdvoice *owner;
    };

    void startlink() {
        if (link)
            return;
        // A thread still stuck on the daemon given up last: no second one joins it.
        if (lastthread && !lastthread->load())
            return;
        if (dropped.isValid() && dropped.elapsed() < opts.retryms)
            return;
        speechdlink::handlers h;
        h.opened = [this] {
            dropped.invalidate();
            noticedue = false;
        };
        h.said = [this](int token, int msgid) { taken(token, msgid); };
        h.dead = [this] { giveup(); };
        link.reset(new speechdlink(opts.address, opts.autospawn, {opts.connectms, opts.replyms},
                                   std::move(h)));
    }

    void speakdaemon(int number, const QString &text, bool xml) {
        const QString body = xml && !text.trimmed().startsWith("<speak")
                                 ? QStringLiteral("<speak>") + text + QStringLiteral("</speak>")
                                 : text;
        queue.push_back({number, 0, text, xml, false});
        link->say(number, body.toUtf8(), xml);
        ping.start();
    }

    // The daemon took the text of stream token as message msgid.
    void taken(int token, int msgid) {
        const auto it = std::find_if(queue.begin(), queue.end(),
                                     [token](const utterance &u) { return u.stream == token; });
        if (it == queue.end())
            return; // purged meanwhile; the cancel behind it stops it in the daemon
        it->msgid = std::size_t(msgid);
        std::deque<std::pair<std::size_t, spdevent>> pending;
        pending.swap(early);
        for (const auto &[id, event] : pending) {
            if (id == std::size_t(msgid))
                onevent(id, event);
            else
                early.push_back({id, event});
        }
    }

    // The daemon is gone, does not answer, or lost an utterance: let it go and let the embedded
    // engine speak whatever had not ended, in order, after one word on what happened.
    void giveup() {
        deadline.stop();
        ping.stop();
        if (link) {
            lastthread = link->threadended();
            // Deleted later: this may run inside one of the link's own handlers.
            link.release()->deleteLater();
        }
        // Said once when the daemon is lost, not again for each later try that fails.
        if (!dropped.isValid())
            noticedue = true;
        dropped.start();
        early.clear();
        std::deque<utterance> left;
        left.swap(queue);
        for (const utterance &u : left) {
            if (failed(speakfallback(u.stream, u.text, u.xml, u.started))) {
                if (!u.started)
                    emitstart(u.stream);
                emitend(u.stream);
            }
        }
    }

    void purge() {
        std::vector<int> ended;
        for (const utterance &u : queue)
            ended.push_back(u.stream);
        const bool daemonbusy = !queue.empty();
        queue.clear();
        deadline.stop();
        ping.stop();
        ended.insert(ended.end(), fallbackstreams.begin(), fallbackstreams.end());
        fallbackstreams.clear();
        if (link && daemonbusy)
            link->cancel();
        if (fallbackengine)
            fallbackengine->AudioReset();
        std::sort(ended.begin(), ended.end());
        for (int number : ended)
            emitend(number);
    }

    bool preparefallback() {
        if (fallbackengine)
            return true;
        if (!fallbackaudio)
            return false;
        if (!fallbackenum)
            fallbackenum = tts4::createenumerator();
        if (!fallbackenum)
            return false;
        tts4::modeinfo mode;
        std::uint32_t fetched = 0;
        fallbackenum->Reset();
        if (failed(fallbackenum->Next(1, &mode, &fetched)) || fetched != 1)
            return false;
        if (failed(fallbackenum->Select(mode.gModeID, &fallbackengine, fallbackaudio)))
            return false;
        fallbackengine->Register(&fallbacksink, &fallbackkey);
        return true;
    }

    hresult speakfallback(int number, const QString &text, bool xml, bool started) {
        if (!preparefallback())
            return tts4::e_synthesis;
        QString plain = xml ? striptags(text) : text;
        if (noticedue) {
            noticedue = false;
            const QString notice = lostnotice ? lostnotice() : QString();
            if (!notice.isEmpty()) {
                qWarning("%s", qUtf8Printable(notice));
                plain = notice + QStringLiteral(" ") + plain;
            }
        }
        const std::string bytes = codepage::tocp1250(plain);
        fallbackstreams.push_back(number);
        const hresult r = fallbackengine->TextData(0, 0, bytes.c_str(), bytes.size() + 1);
        if (failed(r)) {
            fallbackstreams.erase(
                std::find(fallbackstreams.begin(), fallbackstreams.end(), number));
            return r;
        }
        if (!started)
            emitstart(number);
        return tts4::s_ok;
    }

    void fallbackstopped() {
        std::vector<int> ended;
        ended.swap(fallbackstreams);
        for (int number : ended)
            emitend(number);
    }

    // Only an utterance being spoken is timed: one waiting behind another client's speech in
    // the daemon's queue may wait as long as that takes, while the daemon answers.
    void armdeadline() {
        if (queue.empty() || !queue.front().started) {
            deadline.stop();
            return;
        }
        deadline.start(opts.deadlinebasems + opts.deadlineperchar * int(queue.front().text.size()));
    }

    bool live(int number) const {
        return std::any_of(queue.begin(), queue.end(),
                           [number](const utterance &u) { return u.stream == number; }) ||
               std::find(fallbackstreams.begin(), fallbackstreams.end(), number) !=
                   fallbackstreams.end();
    }

    void emitstart(int number) {
        if (!dying && (interests & svestartinputstream))
            emit StartStream(number, 0);
    }

    void emitend(int number) {
        if (number == waitstream)
            waitbusy = false;
        if (!dying && (interests & sveendinputstream))
            emit EndStream(number, 0);
    }

    audio::pcmstream *fallbackaudio;
    options opts;
    std::uint32_t interests = svestartinputstream | sveendinputstream;
    std::unique_ptr<speechdlink> link;
    std::shared_ptr<const std::atomic<bool>> lastthread; // of the link given up last
    QElapsedTimer dropped; // valid while the daemon counts as given up
    bool noticedue = false;
    QTimer deadline;
    QTimer ping;
    std::deque<utterance> queue; // given to the daemon, end not yet seen, in order
    std::deque<std::pair<std::size_t, spdevent>> early; // events for ids not yet known
    int nextstream = 1;
    int waitstream = 0;
    bool waitbusy = false;
    bool dying = false;

    std::unique_ptr<tts4::enumerator> fallbackenum;
    std::unique_ptr<tts4::central> fallbackengine;
    sink fallbacksink;
    std::uint32_t fallbackkey = 0;
    std::vector<int> fallbackstreams; // spoken by the embedded engine, end not yet seen
};

void post(std::size_t msgid, spdevent event) {
    dispatcher *d = thedispatcher.load();
    if (!d)
        return;
    QMetaObject::invokeMethod(
        d,
        [d, msgid, event] {
            const std::vector<spdvoice *> now = d->voices;
            for (spdvoice *v : now) {
                // A handler may have destroyed a voice meanwhile.
                if (std::find(d->voices.begin(), d->voices.end(), v) != d->voices.end())
                    v->onevent(msgid, event);
            }
        },
        Qt::QueuedConnection);
}

} // namespace

void onspdbegin(std::size_t msgid, std::size_t, SPDNotificationType) {
    post(msgid, spdevent::begin);
}
void onspdend(std::size_t msgid, std::size_t, SPDNotificationType) {
    post(msgid, spdevent::end);
}
void onspdcancel(std::size_t msgid, std::size_t, SPDNotificationType) {
    post(msgid, spdevent::cancel);
}

std::unique_ptr<automationvoice> createvoice(audio::pcmstream *fallbackaudio, const options &opts) {
    return std::make_unique<spdvoice>(fallbackaudio, opts);
}

bool usesdaemon(const automationvoice &voice) {
    const auto *v = dynamic_cast<const spdvoice *>(&voice);
    return v && v->usingdaemon();
}

void setlostnotice(automationvoice &voice, std::function<QString()> text) {
    if (auto *v = dynamic_cast<spdvoice *>(&voice))
        v->lostnotice = std::move(text);
}

} // namespace tts5
