#include "platform/tts5/speechdlink.h"

#include <QMetaObject>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <libspeechd.h>
#include <mutex>
#include <sys/socket.h>
#include <thread>

namespace tts5 {

// The daemon's events, taken on libspeechd's event thread and posted to the voices.
void onspdbegin(std::size_t msgid, std::size_t, SPDNotificationType);
void onspdend(std::size_t msgid, std::size_t, SPDNotificationType);
void onspdcancel(std::size_t msgid, std::size_t, SPDNotificationType);

// What the UI thread and the link's thread share. receiver is cleared when the link ends, so
// an answer that comes late is dropped instead of reaching a link that is gone.
struct linkshared {
    std::mutex m;
    std::condition_variable wake;
    std::deque<std::function<void(struct linkworker &)>> jobs;
    bool closing = false;
    QObject *receiver = nullptr;
    int fd = -1; // the connection's socket once open, for cutting it when the daemon is stuck
    std::shared_ptr<std::atomic<bool>> ended = std::make_shared<std::atomic<bool>>(false);

    void post(std::function<void()> f) {
        std::lock_guard lock(m);
        if (receiver)
            QMetaObject::invokeMethod(receiver, std::move(f), Qt::QueuedConnection);
    }
};

// The link's thread: owns the connection and is the only one to call libspeechd with it.
struct linkworker {
    std::shared_ptr<linkshared> shared;
    SPDConnection *conn = nullptr;
    SPDDataMode mode = SPD_DATA_TEXT;

    void run() {
        for (;;) {
            std::function<void(linkworker &)> job;
            {
                std::unique_lock lock(shared->m);
                shared->wake.wait(lock,
                                  [this] { return shared->closing || !shared->jobs.empty(); });
                if (shared->closing)
                    break;
                job = std::move(shared->jobs.front());
                shared->jobs.pop_front();
            }
            job(*this);
        }
        if (conn)
            spd_close(conn);
        shared->ended->store(true);
    }

    bool connect(const std::string &a, bool autospawn) {
        SPDConnectionAddress address{};
        std::string socketpath, host;
        const bool given = !a.empty();
        if (given) {
            if (a.rfind("unix_socket:", 0) == 0) {
                socketpath = a.substr(12);
                address.method = SPD_METHOD_UNIX_SOCKET;
                address.unix_socket_name = socketpath.data();
            } else if (a.rfind("inet_socket:", 0) == 0) {
                const std::string rest = a.substr(12);
                const std::size_t colon = rest.rfind(':');
                host = rest.substr(0, colon);
                address.method = SPD_METHOD_INET_SOCKET;
                address.inet_socket_host = host.data();
                address.inet_socket_port =
                    colon == std::string::npos ? 6560 : std::atoi(rest.c_str() + colon + 1);
            } else {
                return false; // an address we cannot read: as if unreachable
            }
        }
        char *error = nullptr;
        conn = spd_open2("vlak", "speech", nullptr, SPD_MODE_THREADED, given ? &address : nullptr,
                         autospawn ? 1 : 0, &error);
        std::free(error);
        if (!conn)
            return false;
        {
            std::lock_guard lock(shared->m);
            shared->fd = conn->socket;
        }
        conn->callback_begin = onspdbegin;
        conn->callback_end = onspdend;
        conn->callback_cancel = onspdcancel;
        return spd_set_notification_on(conn, SPDNotification(SPD_BEGIN | SPD_END | SPD_CANCEL)) ==
               0;
    }

    int say(const QByteArray &utf8, bool ssml) {
        const SPDDataMode wanted = ssml ? SPD_DATA_SSML : SPD_DATA_TEXT;
        if (wanted != mode) {
            if (spd_set_data_mode(conn, wanted) != 0)
                return -1;
            mode = wanted;
        }
        return spd_say(conn, SPD_MESSAGE, utf8.constData());
    }
};

speechdlink::speechdlink(const std::string &address, bool autospawn, timing t, handlers h)
    : shared(std::make_shared<linkshared>()), t(t), h(std::move(h)) {
    // libspeechd writes with write(): a daemon that went away would end us with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    shared->receiver = this;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    connect(&deadline, &QTimer::timeout, this, [this] { fail(); });
    submit(
        [this, address, autospawn](linkworker &w) {
            const bool ok = w.connect(address, autospawn);
            if (!ok) {
                // Nothing that follows can be sent.
                std::lock_guard lock(w.shared->m);
                w.shared->closing = true;
            }
            w.shared->post([this, ok] {
                if (dead)
                    return;
                answered();
                if (!ok)
                    return fail();
                open = true;
                if (this->h.opened)
                    this->h.opened();
            });
        },
        t.connectms);
    std::thread([w = linkworker{shared}]() mutable { w.run(); }).detach();
}

speechdlink::~speechdlink() {
    dead = true;
    std::lock_guard lock(shared->m);
    shared->receiver = nullptr;
    shared->closing = true;
    shared->wake.notify_all();
}

std::shared_ptr<const std::atomic<bool>> speechdlink::threadended() const {
    return shared->ended;
}

void speechdlink::submit(std::function<void(linkworker &)> job, int patience) {
    if (dead)
        return;
    if (outstanding++ == 0)
        deadline.start(patience);
    std::lock_guard lock(shared->m);
    shared->jobs.push_back(std::move(job));
    shared->wake.notify_all();
}

void speechdlink::answered() {
    // The next call in line starts now: it gets its own full time.
    if (--outstanding > 0)
        deadline.start(t.replyms);
    else
        deadline.stop();
}

void speechdlink::say(int token, const QByteArray &utf8, bool ssml) {
    submit(
        [this, token, utf8, ssml](linkworker &w) {
            const int msgid = w.say(utf8, ssml);
            w.shared->post([this, token, msgid] {
                if (dead)
                    return;
                answered();
                if (msgid <= 0)
                    return fail();
                if (h.said)
                    h.said(token, msgid);
            });
        },
        t.replyms);
}

void speechdlink::cancel() {
    command([](linkworker &w) { return spd_cancel(w.conn); });
}

void speechdlink::ping() {
    // Sets what is set already; its reply is all that matters.
    command([](linkworker &w) { return spd_execute_command(w.conn, "SET SELF PRIORITY MESSAGE"); });
}

void speechdlink::command(std::function<int(linkworker &)> call) {
    submit(
        [this, call = std::move(call)](linkworker &w) {
            const int r = call(w);
            w.shared->post([this, r] {
                if (dead)
                    return;
                answered();
                if (r != 0)
                    fail();
            });
        },
        t.replyms);
}

void speechdlink::fail() {
    if (dead)
        return;
    dead = true;
    open = false;
    deadline.stop();
    {
        std::lock_guard lock(shared->m);
        shared->receiver = nullptr;
        shared->closing = true;
        shared->wake.notify_all();
        // A call stuck waiting for a reply may return once its connection is cut; if it does
        // not, the thread stays blocked, holding nothing of ours.
        if (shared->fd >= 0)
            ::shutdown(shared->fd, SHUT_RDWR);
    }
    if (h.dead)
        h.dead();
}

} // namespace tts5
