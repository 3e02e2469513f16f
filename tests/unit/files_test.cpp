/*
 * Tests the file layer: reading only regular files up to a size limit, the reason shown to the
 * user for each outcome, whole-file replacement that keeps the mode, owner and links, failures
 * that leave the old file and no temporary file behind, removal of stale temporary files, and
 * error texts that do not depend on the locale. Checks that depend on permissions run through
 * asuser, because root reads and writes past permission bits.
 */
#include "platform/files/atomicreplace.h"
#include "platform/files/filetexts.h"
#include "platform/files/regularfile.h"
#include "tests/unit/filefaults.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace filefaults;

namespace {} // namespace

// Each case makes one kind of entry at the path and reads it with a 100-byte limit. Links are
// followed: a dangling link reads as missing and a link to /dev/zero as a device. The named pipe
// has no writer, so opening it as a plain reader would wait for one.
TEST(readregular, readsonlyregularfilesandneverblocks) {
    const struct {
        const char *name;
        std::function<void(const std::string &)> make;
        files::readresult::outcome outcome;
        files::kind what;
        const char *told; // in the reason given to the user
    } cases[] = {
        {"a file", [](auto &p) { writeall(p, "abc"); }, files::readresult::ok, files::kind::regular,
         ""},
        {"nothing", [](auto &) {}, files::readresult::missing, files::kind::regular, "not exist"},
        {"a link to nothing", [](auto &p) { makelink(p + ".gone", p); }, files::readresult::missing,
         files::kind::regular, "not exist"},
        {"a folder", makefolder, files::readresult::notregular, files::kind::folder, "a folder"},
        {"a named pipe", makefifo, files::readresult::notregular, files::kind::fifo,
         "named pipe (FIFO)"},
        {"a link to a named pipe",
         [](auto &p) {
             makefifo(p + ".pipe");
             makelink(p + ".pipe", p);
         },
         files::readresult::notregular, files::kind::fifo, "named pipe"},
        {"a device", [](auto &p) { makelink("/dev/zero", p); }, files::readresult::notregular,
         files::kind::device, "a device"},
        {"a socket", makesocket, files::readresult::notregular, files::kind::socket, "a socket"},
        {"too large", [](auto &p) { writeall(p, std::string(101, 'x')); },
         files::readresult::toolarge, files::kind::regular, "101 bytes, more than the 100"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const std::string path = dir.filePath("f").toStdString();
        c.make(path);
        const files::readresult r = files::readregular(path, 100);
        EXPECT_EQ(r.result, c.outcome);
        // Bytes come back only on success; for every other outcome they are empty.
        EXPECT_EQ(r.bytes, c.outcome == files::readresult::ok ? "abc" : "");
        if (c.outcome == files::readresult::notregular) {
            EXPECT_EQ(r.what, c.what);
        }
        EXPECT_NE(files::texts::reason(r, 100).find(c.told), std::string::npos)
            << files::texts::reason(r, 100);
    }
}

TEST(readregular, afilewithoutreadpermissionisunreadable) {
    QTemporaryDir dir;
    // The temporary folder is opened to everyone so that nobody can reach the file. Mode 0200 then
    // leaves that user write access but no read access.
    openfolder(dir);
    const std::string path = dir.filePath("f").toStdString();
    writeall(path, "secret");
    ::chmod(path.c_str(), 0200);
    EXPECT_TRUE(asuser([&] {
        const files::readresult r = files::readregular(path, 100);
        return r.result == files::readresult::unreadable &&
               files::texts::reason(r, 100) == "permission denied";
    }));
}

TEST(replacefile, keepsthemodeandtheowner) {
    // The modes include 0000 and write-only 0200, which the replacement must restore exactly.
    // chown only succeeds as root, so the owner is only checked under root.
    for (mode_t mode : {0000, 0200, 0444, 0600, 0640, 0755}) {
        SCOPED_TRACE(mode);
        QTemporaryDir dir;
        const std::string path = dir.filePath("ram.dat").toStdString();
        writeall(path, "old");
        ::chmod(path.c_str(), mode);
        ::chown(path.c_str(), nobody, nogroup);
        files::replacefile(path, "new", 3);
        EXPECT_EQ(readall(path), "new");
        struct stat st {};
        ::stat(path.c_str(), &st);
        EXPECT_EQ(st.st_mode & 07777, mode);
        if (::geteuid() == 0) {
            EXPECT_EQ(st.st_uid, nobody);
        }
        // A listing of only the target shows that the temporary file used for the replacement was
        // renamed or removed.
        EXPECT_EQ(names(dir), QStringList{"ram.dat"}) << "no temporary file is left";
    }
}

TEST(replacefile, anewfilegetsthemodeoftheumask) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("vlak.ini").toStdString();
    // With umask 027 a new file gets 0666 & ~027 = 0640. The old umask is restored before the
    // check so that later tests are not affected.
    const mode_t old = ::umask(027);
    files::replacefile(path, "x", 1);
    ::umask(old);
    EXPECT_EQ(modeof(path) & 07777, 0640u);
}

TEST(replacefile, alinkkeepspointingatthereplacedfile) {
    QTemporaryDir dir;
    const std::string real = dir.filePath("real.ini").toStdString();
    const std::string link = dir.filePath("vlak.ini").toStdString();
    writeall(real, "old");
    makelink(real, link);
    // Replacing through a link writes to the file the link points at and leaves the link itself in
    // place.
    files::replacefile(link, "new", 3);
    EXPECT_TRUE(S_ISLNK(modeof(link)));
    EXPECT_EQ(readall(real), "new");
}

// A folder or a named pipe in the place is refused with error 0 and its kind. The read-only file
// and the read-only folder fail with EACCES, but only when run as nobody, since root would write
// past them.
TEST(replacefile, failuresleavetheoldfileandnotemporaryfile) {
    const struct {
        const char *name;
        std::function<void(const std::string &)> make;
        int error;
        files::kind what;
        bool asnobody;
    } cases[] = {
        {"a folder in the place", makefolder, 0, files::kind::folder, false},
        {"a named pipe in the place", makefifo, 0, files::kind::fifo, false},
        {"a read-only file",
         [](auto &p) {
             writeall(p, "old");
             ::chmod(p.c_str(), 0444);
         },
         EACCES, files::kind::regular, true},
        {"a read-only folder",
         [](auto &p) {
             writeall(p, "old");
             ::chmod(p.substr(0, p.rfind('/')).c_str(), 0555);
         },
         EACCES, files::kind::regular, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        openfolder(dir);
        const std::string path = dir.filePath("ram.dat").toStdString();
        c.make(path);
        const mode_t before = modeof(path);
        const QStringList listed = names(dir);
        const auto attempt = [&] {
            try {
                files::replacefile(path, "new", 3);
            } catch (const files::replaceerror &e) {
                return e.error == c.error && e.what == c.what;
            }
            return false;
        };
        EXPECT_TRUE(c.asnobody ? asuser(attempt) : attempt());
        ::chmod(dir.path().toLocal8Bit().constData(), 0777);
        // The folder is made writable again first, so that the read-only folder case can still be
        // cleaned up. The path's mode and the folder's listing must then match their state before
        // the attempt.
        EXPECT_EQ(modeof(path), before);
        EXPECT_EQ(names(dir), listed);
    }
    // A folder that does not exist.
    QTemporaryDir dir;
    // A path whose parent folder is missing also throws replaceerror.
    EXPECT_THROW(files::replacefile(dir.filePath("no/ram.dat").toStdString(), "x", 1),
                 files::replaceerror);
}

TEST(removestaletemps, removesonlyourowntemporaryfiles) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("ram.dat").toStdString();
    writeall(path, "image");
    const struct {
        const char *name;
        bool removed;
    } cases[] = {
        {"ram.dat.AbC123", true},   {"ram.dat.zzzzzz", true},   {"ram.dat.AbC12", false},
        {"ram.dat.AbC1234", false}, {"ram.dat.ab-123", false},  {"ram.dat.bak", false},
        {"xram.dat.AbC123", false}, {"vlak.ini.AbC123", false}, {"ram.datXAbC123", false},
    };
    for (const auto &c : cases)
        writeall(dir.filePath(c.name).toStdString(), "x");
    makefolder(path + ".Fold3r");     // the right name, but a folder: kept
    makelink(path, path + ".L1nk00"); // the right name, but a link: kept
    // Only the target name, a dot and exactly six letters or digits count as a temporary file.
    // Five or seven characters, a hyphen, another base name or a missing dot are kept, and so are
    // a folder and a link even when the name fits. That leaves AbC123 and zzzzzz, hence 2, and the
    // image itself stays untouched.
    EXPECT_EQ(files::removestaletemps(path), 2);
    for (const auto &c : cases)
        EXPECT_EQ(QFile::exists(dir.filePath(c.name)), !c.removed) << c.name;
    EXPECT_TRUE(QFile::exists(dir.filePath("ram.dat.Fold3r")));
    EXPECT_TRUE(S_ISLNK(modeof(path + ".L1nk00")));
    EXPECT_EQ(readall(path), "image");
}

TEST(filetexts, reasonsarethesameundereverylocale) {
    // errno values map to fixed English texts. One without its own text is shown as its number and
    // symbolic name, so what the user is told does not follow the locale.
    EXPECT_EQ(files::texts::errortext(EACCES), "permission denied");
    EXPECT_EQ(files::texts::errortext(EROFS), "the disk is read-only");
    EXPECT_EQ(files::texts::errortext(EXDEV), "system error 18 (EXDEV)");
    EXPECT_EQ(usertext::english(files::texts::format(files::texts::id::memoryunwritable, "ram.dat",
                                                     "the disk is full")),
              "The memory image ram.dat cannot be saved: the disk is full. The old file is kept.");
}
