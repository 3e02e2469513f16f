#pragma once

#include <atomic>
#include <cstdio>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace speechtest {

// A speech-dispatcher stand-in on a Unix socket, speaking just enough of its protocol: every
// command gets an OK, every message is queued with a fresh id. It never ends a message. Its
// answers can be switched off at any moment (a stopped or wedged daemon, or a socket that
// accepts and never replies), and it can report each message as begun. Serves one client at a
// time on its own thread, since the client blocks on its replies.
class fakedaemon {
  public:
    std::atomic<bool> answers{true};
    std::atomic<bool> begins{false};
    std::atomic<int> messages{0};
    std::atomic<int> clients{0};

    explicit fakedaemon(const std::string &name = "fakedaemon")
        : path("/tmp/vlak-" + name + "-" + std::to_string(getpid()) + ".sock") {
        unlink(path.c_str());
        server = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
        bind(server, reinterpret_cast<sockaddr *>(&a), sizeof a);
        listen(server, 4);
        worker = std::thread([this] { serve(); });
    }
    ~fakedaemon() {
        stopping = true;
        shutdown(server, SHUT_RDWR);
        close(server);
        if (client >= 0)
            shutdown(client, SHUT_RDWR);
        worker.join();
        unlink(path.c_str());
    }
    std::string address() const { return "unix_socket:" + path; }

  private:
    void serve() {
        while (!stopping) {
            const int c = accept(server, nullptr, nullptr);
            if (c < 0)
                return;
            client = c;
            ++clients;
            std::string pending;
            bool data = false;
            int nextid = 1;
            char buf[4096];
            ssize_t n;
            while ((n = read(c, buf, sizeof buf)) > 0) {
                if (!answers)
                    continue; // reads on, answers nothing
                pending.append(buf, std::size_t(n));
                std::size_t eol;
                while ((eol = pending.find("\r\n")) != std::string::npos) {
                    const std::string line = pending.substr(0, eol);
                    pending.erase(0, eol + 2);
                    std::string reply;
                    if (data) {
                        if (line == ".") {
                            data = false;
                            const std::string id = std::to_string(nextid++);
                            reply = "225-" + id + "\r\n225 OK MESSAGE QUEUED\r\n";
                            ++messages;
                            if (begins)
                                reply += "701-" + id + "\r\n701-1\r\n701 BEGIN\r\n";
                        }
                    } else if (line == "SPEAK" || line == "speak") {
                        data = true;
                        reply = "230 OK RECEIVING DATA\r\n";
                    } else {
                        reply = "200 OK\r\n";
                    }
                    if (!reply.empty() && write(c, reply.data(), reply.size()) < 0)
                        break;
                }
            }
            client = -1;
            close(c);
        }
    }

    std::string path;
    int server = -1;
    std::atomic<int> client{-1};
    std::atomic<bool> stopping{false};
    std::thread worker;
};

} // namespace speechtest
