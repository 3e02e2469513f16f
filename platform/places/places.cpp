/*
 * Decides and prepares where the program keeps its settings and where it works. observe gathers
 * the process facts once: executable folder, installed data, current and home folders, XDG
 * variables. decide turns them into a layout without touching the disk, so it can be tested on
 * made-up facts. prepare then makes the folders and changes into the work folder. Failures are
 * reported as reasons in fixed English words rather than errno values.
 */
#include "platform/places/places.h"

#include "platform/places/datafiles.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace places {
namespace {

// A slash at index 0 keeps one character: "a/b" gives "a", "/b" gives "/", and a bare "b" gives
// ".".
std::string folderof(const std::string &file) {
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string(".") : file.substr(0, slash == 0 ? 1 : slash);
}

// A base folder of the XDG rules: the variable when it holds an absolute path (relative ones
// are to be ignored), otherwise the default under the home folder.
std::string basefolder(const std::string &variable, const std::string &home, const char *fallback) {
    std::string base = variable;
    if (base.empty() || base.front() != '/')
        base = home.empty() ? std::string() : home + "/" + fallback;
    // Trailing slashes go but a lone root stays: "/x/" becomes "/x", "/" stays "/".
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base;
}

std::string joined(const std::string &folder, const std::string &name) {
    // Avoids a doubled slash at the root: "/" and "vlak" give "/vlak".
    return folder == "/" ? folder + name : folder + "/" + name;
}

// The reasons we tell, in our own words: the C library's texts follow the process locale.
std::string reason(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return "permission denied";
    case EROFS:
        return "the file system is read-only";
    case ENOSPC:
    case EDQUOT:
        return "the disk is full";
    case ENOTDIR:
    case EEXIST:
        return "a file of that name is in the way";
    case ENAMETOOLONG:
        return "the name is too long";
    case ENOENT:
        return "a folder on the way is missing";
    default:
        return "system error " + std::to_string(error);
    }
}

// Makes the folder and the ones leading to it (mode 0700 for folders that did not exist, as the
// XDG rules ask of the base folders). Returns "" or the reason it failed.
std::string makefolder(const std::string &folder) {
    struct stat st {};
    // An existing folder succeeds at once; an existing non-folder is reported as a file in the
    // way.
    if (::stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? std::string() : reason(ENOTDIR);
    const std::string parent = folderof(folder);
    // Recursion stops at the root, at "." for a relative path, and where folderof makes no
    // progress.
    if (parent != folder && parent != "/" && parent != ".") {
        std::string why = makefolder(parent);
        if (!why.empty())
            return why;
    }
    // EEXIST is accepted so a folder made between the stat and the mkdir counts; the stat after it
    // checks that what exists is a folder.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return reason(errno);
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return reason(ENOTDIR);
    return {};
}

std::string homefolder() {
    // A set, non-empty HOME wins; otherwise the password entry of the real user.
    if (const char *home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd *pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return {};
}

std::string resolved(const std::string &path) {
    if (path.empty())
        return path;
    const QString canonical = QFileInfo(QString::fromStdString(path)).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, and the path is then kept as
    // given.
    return canonical.isEmpty() ? path : canonical.toStdString();
}

std::string variable(const char *name) {
    const char *value = std::getenv(name);
    return value ? value : "";
}

} // namespace

std::string besideexecutable(const std::string &exefile) {
    const QFileInfo info(QString::fromStdString(exefile));
    QString name = info.fileName();
    // Only a dot after the first character starts an extension: "vlak.exe" gives vlak.ini, ".vlak"
    // gives .vlak.ini.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    return info.dir().filePath(name + QStringLiteral(".ini")).toStdString();
}

layout decide(const facts &f) {
    layout l;
    l.installeddata = f.installeddata;
    const bool installed = !f.installeddata.empty();
    const std::string beside = besideexecutable(f.exefile);
    l.settingsfile = beside;
    // The settings leave the executable's folder for installed copies and for portable ones whose
    // folder is read-only.
    if (installed || !f.exefolderwritable) {
        const std::string base = basefolder(f.xdgconfighome, f.home, ".config");
        // With no home folder there is nowhere better; writes then fail and are told.
        if (!base.empty()) {
            l.settingsfolder = base + "/vlak";
            // Only the executable's file name is kept: with base /home/u/.config,
            // /usr/bin/vlak.ini becomes /home/u/.config/vlak/vlak.ini.
            l.settingsfile = joined(l.settingsfolder, beside.substr(beside.rfind('/') + 1));
        }
    }
    // Only installed copies can count as started from the menu; an unknown current folder counts
    // as such a start.
    const bool frommenu = installed && (f.currentfolder.empty() || f.currentfolder == f.home ||
                                        f.currentfolder == "/" || !f.currentfolderwritable);
    if (frommenu) {
        const std::string base = basefolder(f.xdgdatahome, f.home, ".local/share");
        if (!base.empty())
            l.workfolder = base + "/vlak";
    }
    return l;
}

facts observe(const std::string &exefile) {
    facts f;
    f.exefile = exefile;
    const std::string exefolder = folderof(exefile);
    // access answers for the real user, once at start; later changes of rights are not seen.
    f.exefolderwritable = ::access(exefolder.c_str(), W_OK) == 0;
    f.installeddata = installeddatafolder(exefolder);
    f.currentfolder = QDir::currentPath().toStdString();
    f.currentfolderwritable = ::access(".", W_OK) == 0;
    f.home = resolved(homefolder());
    f.xdgconfighome = variable("XDG_CONFIG_HOME");
    f.xdgdatahome = variable("XDG_DATA_HOME");
    return f;
}

std::vector<std::string> prepare(const layout &l) {
    std::vector<std::string> problems;
    if (!l.settingsfolder.empty()) {
        // A settings folder that cannot be made is reported, and the work folder is still tried.
        if (const std::string why = makefolder(l.settingsfolder); !why.empty())
            problems.push_back("The folder for the settings, " + l.settingsfolder +
                               ", cannot be made (" + why + "). The settings are not kept.");
    }
    if (!l.workfolder.empty()) {
        std::string why = makefolder(l.workfolder);
        // chdir runs only when the folder exists; either failure leaves the process in its current
        // folder, which the message names.
        if (why.empty() && ::chdir(l.workfolder.c_str()) != 0)
            why = reason(errno);
        if (!why.empty())
            problems.push_back("The folder for the memory image, " + l.workfolder +
                               ", cannot be made (" + why + "). The memory image is kept in " +
                               QDir::currentPath().toStdString() + " instead.");
    }
    return problems;
}

} // namespace places
