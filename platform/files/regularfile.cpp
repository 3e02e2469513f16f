#include "platform/files/regularfile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {
namespace {

kind kindofmode(mode_t mode) {
    if (S_ISREG(mode))
        return kind::regular;
    if (S_ISDIR(mode))
        return kind::folder;
    if (S_ISFIFO(mode))
        return kind::fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return kind::device;
    if (S_ISSOCK(mode))
        return kind::socket;
    return kind::other;
}

struct descriptor {
    int fd;
    ~descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

kind kindof(const std::string &path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return kind::missing;
    return kindofmode(st.st_mode);
}

readresult readregular(const std::string &path, std::uint64_t limit) {
    readresult r;
    descriptor f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (f.fd < 0) {
        const int error = errno;
        if (error == ENOENT) {
            // A link that points nowhere is a file that is not there.
            r.result = readresult::missing;
            return r;
        }
        // A socket cannot be opened at all; say what it is rather than "no such device".
        if (const kind k = kindof(path); k != kind::missing && k != kind::regular) {
            r.result = readresult::notregular;
            r.what = k;
            return r;
        }
        r.result = readresult::unreadable;
        r.error = error;
        return r;
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) {
        r.result = readresult::unreadable;
        r.error = errno;
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.result = readresult::notregular;
        r.what = kindofmode(st.st_mode);
        return r;
    }
    r.size = std::uint64_t(st.st_size);
    if (r.size > limit) {
        r.result = readresult::toolarge;
        return r;
    }
    // Reads of a regular file do not block; the flag only mattered for the open.
    r.bytes.resize(size_t(r.size));
    size_t got = 0;
    for (;;) {
        if (got == r.bytes.size())
            r.bytes.resize(got + 4096); // the file grew since fstat: take up to the limit
        const ssize_t n = ::read(f.fd, r.bytes.data() + got, r.bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            r.result = readresult::unreadable;
            r.error = errno;
            r.bytes.clear();
            return r;
        }
        if (n == 0)
            break;
        got += size_t(n);
        if (got > limit) {
            r.result = readresult::toolarge;
            r.size = got;
            r.bytes.clear();
            return r;
        }
    }
    r.bytes.resize(got);
    r.size = got;
    return r;
}

} // namespace files
