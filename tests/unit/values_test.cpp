/*
 * Tests the runtime's value helpers: valstr reading decimal text and '%' hexadecimal text,
 * leftstring, rightstring, numtostr and timestr, the way randomsource keeps a draw for rnd(0), and
 * devicememory's 65536-byte image. The devicememory tests each build a file in a temporary folder,
 * call loadram and then saveram, and check the file afterwards for its size, contents and mode,
 * and check that no other file was left beside it. The filefaults helpers make special files, list
 * a folder's names, read a file's mode, and run a check as another user where root would read past
 * permissions.
 */
#include "runtime/clocktext.h"
#include "runtime/devicememory.h"
#include "runtime/randomsource.h"
#include "runtime/runerror.h"
#include "runtime/values.h"

#include "tests/unit/filefaults.h"

#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

TEST(valstr, readsnumberswithadecimalpointwhatevertheregion) {
    // The rows show the rules. A comma is not a decimal point ("12,5" gives 0). Leading spaces are
    // skipped but trailing ones are not (" 3" gives 3, "3 " gives 0). An exponent out of range
    // gives 0 ("1e400"). A '%' starts a hexadecimal number, which may carry a sign or leading
    // spaces ("-%10" gives -16).
    const struct {
        const char *text;
        double value;
    } cases[] = {
        {"12.5", 12.5}, {"12,5", 0},   {" 3", 3},     {"3 ", 0},      {"07", 7},
        {"-4.25", -4.25}, {"+2", 2},   {"1e3", 1000}, {"2.5E-1", 0.25}, {"", 0},
        {"abc", 0},     {".5", 0.5},   {"-", 0},      {"1e", 0},      {"1e400", 0},
        {"%FF", 255},   {"%10", 16},   {"-%10", -16}, {" %ff", 255},  {"12", 12},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(valstr(c.text), c.value);
    }
}

TEST(valstr, ahexadecimaltextthatdoesnotconvertendstherun) {
    // Unlike bad decimal text, which reads as 0, a '%' text that does not convert throws runerror:
    // a lone '%', a bad digit, a trailing space, a '%' after a digit, and nine hex digits.
    for (const char *text : {"%", "%G1", "%10 ", "1%", "%123456789"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(valstr(text), runerror);
    }
}

TEST(values, leftandrightstring) {
    // The count is truncated, so 2.9 takes 2 characters; zero or a negative count gives an empty
    // string, and a count past the length gives the whole string.
    EXPECT_EQ(leftstring("abcdef", 2.9), "ab");
    EXPECT_EQ(leftstring("abcdef", 0), "");
    EXPECT_EQ(leftstring("abcdef", -3), "");
    EXPECT_EQ(leftstring("abc", 10), "abc");
    EXPECT_EQ(rightstring("abcdef", 2.9), "ef");
    EXPECT_EQ(rightstring("abcdef", -1), "");
    EXPECT_EQ(rightstring("abc", 3), "abc");
    // Positive numbers get no leading space: 12 gives "12".
    EXPECT_EQ(numtostr(12), "12");
    EXPECT_EQ(numtostr(-7), "-7");
    EXPECT_EQ(numtostr(0), "0");
}

TEST(values, timestringgivesthehourtoleftstringandval) {
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 11;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 7;
    // With tm_isdst at -1, mktime decides daylight saving itself, so the hour stays 9 under the
    // local zone's rules.
    t.tm_isdst = -1;
    const std::string text = timestr(std::mktime(&t));
    // Each field has two digits followed by a space, so leftstring(text, 2) is "09", which valstr
    // reads as 9.
    EXPECT_EQ(text, "09 05 07 ");
    EXPECT_EQ(valstr(leftstring(text, 2)), 9);
}

TEST(rnd, keepsthedrawafterthereturnednumber) {
    randomsource a;
    a.seed(42);
    // rnd(0) returns the value kept from the last positive call; before any draw nothing is kept,
    // so it gives 0.
    EXPECT_EQ(a.rnd(0), 0); // nothing kept before the first draw
    const double r1 = a.rnd(1), r2 = a.rnd(1);
    for (double r : {r1, r2}) {
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 1);
    }
    // A second source with the same seed replays the same draws, which shows that the rnd(0) calls
    // in between take nothing from the sequence.
    randomsource c;
    c.seed(42);
    const double d1 = c.rnd(1);
    const double k1 = c.rnd(0);
    const double d2 = c.rnd(1);
    const double k2 = c.rnd(0);
    EXPECT_EQ(d1, r1);
    EXPECT_EQ(d2, r2);
    // The kept value differs from the number just returned, and each positive call replaces it (k2
    // differs from k1).
    EXPECT_NE(k1, r1);
    EXPECT_NE(k2, r2);
    EXPECT_NE(k2, k1);
    EXPECT_EQ(c.rnd(0), k2); // stays until the next positive call
}

TEST(devicememory, loadssavesandpeeks) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("ram.dat").toStdString();
    {
        std::ofstream f(path, std::ios::binary);
        // The bytes are 1 to 100, so address i holds i + 1.
        for (int i = 0; i < 100; ++i)
            f.put(char(i + 1));
    }
    devicememory m(path);
    m.loadram();
    EXPECT_EQ(m.peek(0), 1);
    EXPECT_EQ(m.peek(99), 100);
    // Addresses past the end of the file read as 0, so a short file is padded with zeros.
    EXPECT_EQ(m.peek(100), 0);
    // 65535.9 is truncated to 65535, which is still in range; 65536 and -1 throw.
    EXPECT_EQ(m.peek(65535.9), 0);
    EXPECT_THROW(m.peek(65536), runerror);
    EXPECT_THROW(m.peek(-1), runerror);
    m.saveram();
    // Saving writes the whole 65536-byte image, although the file held only 100 bytes.
    EXPECT_EQ(QFileInfo(QString::fromStdString(path)).size(), 65536);

    devicememory again(path);
    again.loadram();
    // A fresh object reads back what was saved: address 42 holds 43.
    EXPECT_EQ(again.peek(42), 43);
}

TEST(devicememory, emptyorlongfilesloadwhatfits) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("ram.dat").toStdString();
    // The file is created empty; loadram leaves every address at zero.
    std::ofstream(path, std::ios::binary).close();
    devicememory empty(path);
    empty.loadram();
    EXPECT_EQ(empty.peek(0), 0);

    {
        std::ofstream f(path, std::ios::binary);
        // Only the first 65536 bytes fit in the image; the extra "tail" does not stop the load.
        f << std::string(65536, '\x07') << "tail";
    }
    devicememory longer(path);
    longer.loadram();
    EXPECT_EQ(longer.peek(65535), 7);
}

TEST(devicememory, nofilegiveszerosandexitwritesafullimage) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("ram.dat").toStdString();
    devicememory m(path);
    m.loadram();
    m.saveram();
    std::ifstream f(path, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(f)), {});
    // With no file, loadram gives zeros and saveram creates the file with all 65536 of them.
    EXPECT_EQ(all, std::string(65536, '\0'));
}

TEST(devicememory, afailedsaveisreportedandleavesnohalffile) {
    QTemporaryDir dir;
    // The folder is gone by the time of the save, so the image cannot be put in its place.
    devicememory m(dir.filePath("gone/ram.dat").toStdString());
    m.loadram();
    try {
        m.saveram();
        // This line is reached only if saveram returned without throwing.
        ADD_FAILURE() << "the failure is reported";
    } catch (const runerror &e) {
        EXPECT_NE(std::string(e.what()).find("cannot be saved: the folder does not exist"),
                  std::string::npos)
            << e.what();
    }
    // The folder holds no file at all afterwards, so no partial or temporary copy of the image is
    // left.
    EXPECT_EQ(filefaults::names(dir), QStringList{});
}

TEST(devicememory, areadonlyimageisreadandkept) {
    QTemporaryDir dir;
    filefaults::openfolder(dir);
    const std::string path = dir.filePath("ram.dat").toStdString();
    std::ofstream(path, std::ios::binary) << "image";
    ::chmod(path.c_str(), 0444);
    // The check runs as another user, because root would write past mode 0444.
    EXPECT_TRUE(filefaults::asuser([&] {
        devicememory m(path);
        m.loadram();
        try {
            m.saveram();
        } catch (const runerror &e) {
            // The image stays loaded after the failed save: 'i' is the first byte of "image".
            return m.peek(0) == 'i' &&
                   std::string(e.what()).find("cannot be saved: permission denied. The old file "
                                              "is kept.") != std::string::npos;
        }
        return false;
    }));
    // The file keeps its 5 bytes; the failed save did not touch it.
    EXPECT_EQ(QFileInfo(QString::fromStdString(path)).size(), 5);
}

TEST(devicememory, afilethatisnotanimageistoldandleftalone) {
    const struct {
        const char *name;
        std::function<void(const std::string &)> make;
        const char *told;
        bool asnobody; // root reads past permissions
    } cases[] = {
        {"a folder", filefaults::makefolder, "it is a folder, not a file", false},
        {"a named pipe", filefaults::makefifo, "it is a named pipe (FIFO), not a file", false},
        {"far too large",
         [](auto &p) {
             // One byte more than maxfile is the smallest file rejected as too large.
             std::ofstream(p, std::ios::binary) << std::string(devicememory::maxfile + 1, 'x');
         },
         "more than the", false},
        {"no read permission",
         [](auto &p) {
             std::ofstream(p, std::ios::binary) << "image";
             ::chmod(p.c_str(), 0200);
         },
         "permission denied", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        filefaults::openfolder(dir);
        const std::string path = dir.filePath("ram.dat").toStdString();
        c.make(path);
        // The mode, the size and the folder listing are taken before the check and compared after
        // it, so neither the load nor the save may change, replace or add a file.
        const mode_t mode = filefaults::modeof(path);
        const qint64 size = QFileInfo(QString::fromStdString(path)).size();
        const auto check = [&] {
            devicememory m(path);
            bool told = false;
            try {
                m.loadram();
            } catch (const runerror &e) {
                told = std::string(e.what()).find(c.told) != std::string::npos &&
                       std::string(e.what()).find("left as it is") != std::string::npos;
            }
            m.saveram(); // leaves it alone without a second message
            // A zero at address 0 shows that nothing from the rejected file was loaded.
            return told && m.peek(0) == 0;
        };
        EXPECT_TRUE(c.asnobody ? filefaults::asuser(check) : check());
        EXPECT_EQ(filefaults::modeof(path), mode);
        EXPECT_EQ(QFileInfo(QString::fromStdString(path)).size(), size);
        EXPECT_EQ(filefaults::names(dir), QStringList{"ram.dat"});
    }
}

TEST(devicememory, alongerfilekeepswhatliesbeyondtheimage) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("ram.dat").toStdString();
    std::string original;
    // char(i * 7) keeps only the low byte; the uint8_t cast below truncates 65535 * 7 the same
    // way, so the two values match.
    for (int i = 0; i < 70000; ++i)
        original += char(i * 7);
    std::ofstream(path, std::ios::binary) << original;
    devicememory m(path);
    m.loadram();
    EXPECT_EQ(m.peek(65535), std::uint8_t(65535 * 7));
    m.saveram();
    std::ifstream f(path, std::ios::binary);
    // All 70000 bytes come back. The image covers only the first 65536, the bytes beyond it are
    // kept, and since the image was not changed the file is byte-for-byte the same.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(f)), {}), original);
}

TEST(devicememory, thefilekeepsitsmode) {
    // Other users cannot open a mode-000 file to load it, so the test needs root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root writes a file of mode 000";
    for (mode_t mode : {0000, 0400, 0644}) {
        SCOPED_TRACE(mode);
        QTemporaryDir dir;
        const std::string path = dir.filePath("ram.dat").toStdString();
        std::ofstream(path, std::ios::binary) << "abc";
        ::chmod(path.c_str(), mode);
        devicememory m(path);
        m.loadram();
        m.saveram();
        // Masking with 07777 drops the file-type bits, so only the permission bits are compared,
        // 0000 included.
        EXPECT_EQ(filefaults::modeof(path) & 07777, mode);
        // The 3-byte file is replaced by a full 65536-byte image, and it keeps its mode.
        EXPECT_EQ(QFileInfo(QString::fromStdString(path)).size(), 65536);
    }
}
