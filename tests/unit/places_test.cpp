/*
 * Checks the places module against the layout it should produce. `places::decide` turns a
 * `places::facts` record into a `places::layout`: the settings file, settings folder, work folder
 * and installed data folder. The facts describe the executable, the current folder, the home
 * folder and the XDG variables. The tests also cover `installeddatafolder` and `datafile`, which
 * find data files, and `prepare`, which makes the layout's folders, enters the work folder and
 * returns readable problems. Tests that change the process-wide current folder save it first and
 * restore it at their end.
 */
#include "platform/places/datafiles.h"
#include "platform/places/places.h"

#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// A user "ana" with the home folder /home/ana; the copy under test is either the runnable folder
// of a build or installed under /usr.
places::facts portable(bool writable) {
    places::facts f;
    f.exefile = "/home/ana/vlak/build/run/vlak";
    // The read-only case of this flag is what moves a portable copy's settings out of the
    // executable's folder and into the home configuration folder.
    f.exefolderwritable = writable;
    f.currentfolder = "/home/ana/vlak/build/run";
    f.currentfolderwritable = true;
    f.home = "/home/ana";
    return f;
}

// The executable is in /usr/bin and the data in /usr/share/vlak. Only the current folder and
// whether it can be written change between cases, and in the table that alone decides whether a
// work folder is set.
places::facts installed(const std::string &current, bool currentwritable) {
    places::facts f;
    f.exefile = "/usr/bin/vlak";
    // The table expects this value to reach the layout's `installeddata` unchanged.
    f.installeddata = "/usr/share/vlak";
    f.currentfolder = current;
    f.currentfolderwritable = currentwritable;
    f.home = "/home/ana";
    return f;
}

// `name` labels any failing expectation; `want` is the whole expected layout, where an empty
// string means there is no such folder.
struct placecase {
    const char *name;
    places::facts f;
    places::layout want;
};

} // namespace

TEST(places, decidewherethesettingsandthememoryimagelive) {
    places::facts xdg = installed("/home/ana", true);
    // The trailing slash is dropped: "/cfg/" gives "/cfg/vlak", not "/cfg//vlak".
    xdg.xdgconfighome = "/cfg/";
    xdg.xdgdatahome = "/data";
    places::facts relativexdg = installed("/home/ana", true);
    // Relative values like these are expected to be ignored, so the home-derived defaults apply.
    relativexdg.xdgconfighome = "cfg";
    relativexdg.xdgdatahome = "data";
    // The executable's folder is writable and the current folder is the home folder. The settings
    // still go under /root/.config, and a work folder is still set.
    places::facts rootuser = installed("/root", true);
    rootuser.exefolderwritable = true;
    rootuser.home = "/root";
    // The prefix lies inside the home folder and is writable, yet the settings still go to the
    // configuration folder. The current folder is the user's own, so no work folder is set.
    places::facts ownprefix = installed("/home/ana/hry", true);
    ownprefix.exefile = "/home/ana/opt/bin/vlak";
    ownprefix.exefolderwritable = true;
    ownprefix.installeddata = "/home/ana/opt/share/vlak";
    // With no home folder and an unwritable current folder, the settings fall back to the
    // executable's folder and no folder is made.
    places::facts homeless = installed("/", false);
    homeless.home = "";
    places::facts renamed = portable(true);
    // Only the file's own extension is replaced: "hry.v2/vlak.exe" gives "hry.v2/vlak.ini", and
    // the dot in the folder name stays.
    renamed.exefile = "/home/ana/hry.v2/vlak.exe";

    // These are the defaults derived from the home folder when no XDG variable applies.
    const std::string cfg = "/home/ana/.config/vlak";
    const std::string work = "/home/ana/.local/share/vlak";
    const placecase cases[] = {
        // The runnable folder keeps its files beside the executable and in the current folder.
        {"portable", portable(true), {"/home/ana/vlak/build/run/vlak.ini", "", "", ""}},
        {"portable renamed", renamed, {"/home/ana/hry.v2/vlak.ini", "", "", ""}},
        {"portable on a read-only medium", portable(false), {cfg + "/vlak.ini", cfg, "", ""}},
        // Installed, started from the menu: in the home folder, the root folder, or a folder the
        // user may not write.
        {"menu, home folder",
         installed("/home/ana", true),
         {cfg + "/vlak.ini", cfg, work, "/usr/share/vlak"}},
        {"menu, root folder",
         installed("/", false),
         {cfg + "/vlak.ini", cfg, work, "/usr/share/vlak"}},
        {"menu, unwritable folder",
         installed("/srv/skola", false),
         {cfg + "/vlak.ini", cfg, work, "/usr/share/vlak"}},
        {"menu, unknown current folder",
         installed("", false),
         {cfg + "/vlak.ini", cfg, work, "/usr/share/vlak"}},
        // Installed, started in a folder of the user's own: it works there.
        {"terminal, own folder",
         installed("/home/ana/hry", true),
         {cfg + "/vlak.ini", cfg, "", "/usr/share/vlak"}},
        {"XDG variables",
         xdg,
         {"/cfg/vlak/vlak.ini", "/cfg/vlak", "/data/vlak", "/usr/share/vlak"}},
        {"relative XDG variables are ignored",
         relativexdg,
         {cfg + "/vlak.ini", cfg, work, "/usr/share/vlak"}},
        // An installed copy never writes beside its executable, even where it could.
        {"root",
         rootuser,
         {"/root/.config/vlak/vlak.ini", "/root/.config/vlak", "/root/.local/share/vlak",
          "/usr/share/vlak"}},
        {"own prefix", ownprefix, {cfg + "/vlak.ini", cfg, "", "/home/ana/opt/share/vlak"}},
        // No home folder and no variables: nowhere better than beside the executable.
        {"no home folder", homeless, {"/usr/bin/vlak.ini", "", "", "/usr/share/vlak"}},
    };
    // Each field is compared on its own and tagged with the case name, so a failure shows which
    // case and which field went wrong.
    for (const placecase &c : cases) {
        const places::layout got = places::decide(c.f);
        EXPECT_EQ(got.settingsfile, c.want.settingsfile) << c.name;
        EXPECT_EQ(got.settingsfolder, c.want.settingsfolder) << c.name;
        EXPECT_EQ(got.workfolder, c.want.workfolder) << c.name;
        EXPECT_EQ(got.installeddata, c.want.installeddata) << c.name;
    }
}

TEST(places, datafilesarereadfromthecurrentfolderfirstthenfromtheinstalledfolder) {
    QTemporaryDir top;
    // "here" stands for the user's current folder, and "usr/share/vlak" for an installed prefix
    // beside "usr/bin".
    const QString here = top.filePath("here"), share = top.filePath("usr/share/vlak");
    ASSERT_TRUE(QDir().mkpath(here) && QDir().mkpath(share) &&
                QDir().mkpath(top.filePath("usr/bin")));
    // czech.ebt exists in both folders and sounds.dat only in the installed one, so each lookup
    // rule gets its own case.
    for (const QString &file : {share + "/sounds.dat", share + "/czech.ebt", here + "/czech.ebt"})
        std::ofstream(file.toStdString()) << "x";
    // The current folder belongs to the whole process, so it is saved here and restored at the
    // end.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(here));
    // From the bin folder the installed data is found as the sibling share/vlak, giving
    // top/usr/share/vlak.
    const std::string installed =
        places::installeddatafolder(top.filePath("usr/bin").toStdString());
    EXPECT_EQ(installed, share.toStdString());
    // "here" has no share/vlak beside it, so the result is empty.
    EXPECT_EQ(places::installeddatafolder(here.toStdString()), "");
    const struct {
        const char *name;
        std::string installed, want;
    } cases[] = {
        {"czech.ebt", installed, "czech.ebt"}, // the user's own copy wins
        {"sounds.dat", installed, share.toStdString() + "/sounds.dat"},
        {"slovak.eky", installed, "slovak.eky"}, // missing everywhere: the bare name
        {"sounds.dat", "", "sounds.dat"},        // a portable copy reads the current folder only
    };
    // A file found in the current folder, or found nowhere, comes back as the bare relative name.
    // Only the installed copy is returned as a full path.
    for (const auto &c : cases)
        EXPECT_EQ(places::datafile(c.name, c.installed), c.want) << c.name;
    QDir::setCurrent(before);
}

TEST(places, foldersaremadeandentered) {
    QTemporaryDir top;
    const QString before = QDir::currentPath();
    places::layout l;
    // Neither folder exists yet; data/deep/vlak needs two missing parents.
    l.settingsfolder = top.filePath("cfg/vlak").toStdString();
    l.workfolder = top.filePath("data/deep/vlak").toStdString();
    // An empty list of problems means both folders were made and the work folder was entered.
    EXPECT_TRUE(places::prepare(l).empty());
    EXPECT_TRUE(QFileInfo(QString::fromStdString(l.settingsfolder)).isDir());
    // The work folder is compared in canonical form, so a symbolic link in the temporary path
    // cannot break the match.
    EXPECT_EQ(QDir::currentPath(),
              QFileInfo(QString::fromStdString(l.workfolder)).canonicalFilePath());
    // Base folders that did not exist are the user's own.
    EXPECT_EQ(QFileInfo(top.filePath("data")).permissions() & QFile::ReadGroup, 0);
    // A second start finds them made.
    EXPECT_TRUE(places::prepare(l).empty());
    // `prepare` changed the current folder, so it is put back for the tests that follow.
    QDir::setCurrent(before);
}

TEST(places, afolderthatcannotbemadeistoldandtheprogramstayswhereitis) {
    QTemporaryDir top;
    const QString before = QDir::currentPath();
    // A plain file named like the parent folder makes creating the folder under it fail.
    std::ofstream(top.filePath("cfg").toStdString()) << "a file where a folder should be";
    std::ofstream(top.filePath("data").toStdString()) << "a file where a folder should be";
    places::layout l;
    l.settingsfolder = top.filePath("cfg/vlak").toStdString();
    l.workfolder = top.filePath("data/vlak").toStdString();
    // The expected order is the settings problem first, then the memory image problem.
    const std::vector<std::string> problems = places::prepare(l);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "The folder for the settings, " + l.settingsfolder +
                               ", cannot be made (a file of that name is in the way). The settings "
                               "are not kept.");
    EXPECT_EQ(problems[1], "The folder for the memory image, " + l.workfolder +
                               ", cannot be made (a file of that name is in the way). The memory "
                               "image is kept in " +
                               before.toStdString() + " instead.");
    // The work folder could not be made, so the current folder is left where it was.
    EXPECT_EQ(QDir::currentPath(), before);
}
