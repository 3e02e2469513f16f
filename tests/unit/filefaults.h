#pragma once

// Making the faulty files the tests need: a folder, a named pipe, a socket or a link where a
// file belongs, and running a check as an ordinary user, since root reads and writes past
// permissions.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace filefaults {

// A file's bytes, and a file made of the given bytes.
inline std::string readall(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), {});
}
inline void writeall(const std::string &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline void makefolder(const std::string &path) {
    ::mkdir(path.c_str(), 0755);
}
inline void makefifo(const std::string &path) {
    ::mkfifo(path.c_str(), 0644);
}
inline void makelink(const std::string &target, const std::string &path) {
    ::symlink(target.c_str(), path.c_str());
}
// A listening Unix socket at path; it stays until the process ends (the test's lifetime).
inline void makesocket(const std::string &path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    path.copy(a.sun_path, sizeof a.sun_path - 1);
    ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
}

// The unprivileged user ("nobody" on Debian).
constexpr uid_t nobody = 65534;
constexpr gid_t nogroup = 65534;

// Runs check in a child process as nobody (or as the current user when that is not root) and
// returns its answer. The child only touches files: no Qt, no threads of ours.
inline bool asuser(const std::function<bool()> &check) {
    if (::geteuid() != 0)
        return check();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(nogroup) != 0 || ::setuid(nobody) != 0)
            ::_exit(3);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A temporary folder an ordinary user may also write in.
inline void openfolder(const QTemporaryDir &dir) {
    ::chmod(dir.path().toLocal8Bit().constData(), 0777);
}

inline mode_t modeof(const std::string &path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode;
}

// The names in a folder, sorted.
inline QStringList names(const QTemporaryDir &dir) {
    return QDir(dir.path())
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

} // namespace filefaults
