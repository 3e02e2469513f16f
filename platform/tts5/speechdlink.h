#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace tts5 {

struct linkshared;

// One connection to speech-dispatcher. Every libspeechd call waits for the daemon's reply, and
// a daemon may stop answering (stopped, wedged, or a socket that accepts and never replies), so
// the calls run in order on a thread of the link's own and their outcomes are posted back to
// the UI thread. A call that fails, or does not come back within its time, ends the link: the
// thread is left to finish on its own, if ever, and closes the connection itself. Nothing here
// ever waits for that thread.
class speechdlink : public QObject {
  public:
    struct timing {
        int connectms = 1500; // to connect (and to start the daemon, when allowed)
        int replyms = 800;    // for any other call
    };
    struct handlers {
        std::function<void()> opened;
        // The daemon took a text: its message id, for matching the events.
        std::function<void(int token, int msgid)> said;
        // The link is over (a call failed or was not answered in time); no handler runs after.
        std::function<void()> dead;
    };

    // Starts connecting at once. address: speech-dispatcher's form ("unix_socket:/path",
    // "inet_socket:host:port"), empty for its default.
    speechdlink(const std::string &address, bool autospawn, timing t, handlers h);
    ~speechdlink() override;

    void say(int token, const QByteArray &utf8, bool ssml);
    void cancel();
    // A call with a reply and no effect: proves the daemon still answers.
    void ping();

    bool isopen() const { return open; }
    bool isdead() const { return dead; }
    // A call has been sent and its answer has not come yet.
    bool waiting() const { return outstanding > 0; }
    // Holds true once the link's thread has ended (a stuck one may never end).
    std::shared_ptr<const std::atomic<bool>> threadended() const;

  private:
    void submit(std::function<void(struct linkworker &)> job, int patience);
    // A call whose only result is its reply: an answer keeps the link, a failure ends it.
    void command(std::function<int(struct linkworker &)> call);
    void answered();
    void fail();

    std::shared_ptr<linkshared> shared;
    timing t;
    handlers h;
    QTimer deadline;
    int outstanding = 0;
    bool open = false;
    bool dead = false;
};

} // namespace tts5
