#include "platform/files/atomicreplace.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace files {
namespace {

// The file a path stands for: a link's target when it resolves, the path itself otherwise.
std::string target(const std::string &path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved))
            return resolved;
    }
    return path;
}

std::string folderof(const std::string &path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameof(const std::string &path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The permissions a new file gets from the user's umask, as an ordinary create would give.
mode_t newfilemode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool writeall(int fd, const char *data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

void syncfolder(const std::string &folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd); // some file systems cannot sync a folder; the rename has happened all the same
    ::close(fd);
}

bool istempname(const std::string &name, const std::string &base) {
    if (name.size() != base.size() + 7 || name.compare(0, base.size(), base) != 0 ||
        name[base.size()] != '.')
        return false;
    for (size_t i = base.size() + 1; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

} // namespace

void replacefile(const std::string &path, const char *data, std::size_t size) {
    const std::string file = target(path);
    struct stat old {};
    const bool existed = ::stat(file.c_str(), &old) == 0;
    if (existed && !S_ISREG(old.st_mode))
        throw replaceerror(path, 0, kindof(file));
    // A file its owner made read-only is not replaced behind their back, though the rename
    // would allow it. Root may write any file, as an ordinary write would.
    if (existed && ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0)
        throw replaceerror(path, errno);

    std::string temp = file + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        throw replaceerror(path, errno);
    int error = 0;
    if (!writeall(fd, data, size))
        error = errno;
    // The old file's mode is kept exactly, even one that allows nobody (root can still write).
    else if (::fchmod(fd, existed ? old.st_mode & 07777 : newfilemode()) != 0)
        error = errno;
    else if (::fsync(fd) != 0)
        error = errno;
    if (existed && error == 0 && ::geteuid() == 0 &&
        (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temp.c_str(), file.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        throw replaceerror(path, error);
    }
    syncfolder(folderof(file));
}

int removestaletemps(const std::string &path) {
    // Beside the path, and beside a link's target, where the replacement writes.
    std::vector<std::string> places{path};
    if (const std::string file = target(path); file != path)
        places.push_back(file);
    int removed = 0;
    for (const std::string &file : places) {
        const std::string folder = folderof(file), base = nameof(file);
        DIR *dir = ::opendir(folder.c_str());
        if (!dir)
            continue;
        while (const dirent *entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (!istempname(name, base))
                continue;
            const std::string full = folder + "/" + name;
            struct stat st {};
            if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                st.st_uid == ::geteuid() && ::unlink(full.c_str()) == 0)
                ++removed;
        }
        ::closedir(dir);
    }
    return removed;
}

} // namespace files
