#pragma once

#include <string>
#include <vector>

// Where the program keeps its files.
//
// A portable copy (an executable with no installed data found from it, in a folder the user may
// write, as the build's runnable folder is) keeps the settings beside the executable and works in
// the folder it is started in. An installed copy (its data folder found from the executable as
// ../share/vlak) never writes beside its executable, even when it could (root, a prefix in the
// home folder): the settings go to $XDG_CONFIG_HOME/vlak/. So does a portable copy whose folder
// is read-only. An installed copy started from the desktop menu works in $XDG_DATA_HOME/vlak/,
// made on the first start, so that the memory image lives there. The menu gives no sign of its
// own, so a start counts as one from the menu when the current folder is the home folder, the
// root folder or a folder the user may not write: launchers start programs in one of these, and
// a player who starts the program from a folder of their own in a terminal keeps working there.
namespace places {

// What the rules look at, observed once at start.
struct facts {
    std::string exefile; // the executable, absolute
    bool exefolderwritable = false;
    std::string installeddata; // the installed data folder, "" when there is none
    std::string currentfolder; // absolute, links resolved; "" when unknown
    bool currentfolderwritable = false;
    std::string home;          // links resolved; "" when unknown
    std::string xdgconfighome; // as set in the environment, "" when unset
    std::string xdgdatahome;
};

struct layout {
    std::string settingsfile;
    std::string settingsfolder; // made before the settings are read; "" beside the executable
    std::string workfolder;     // made and entered; "" to stay in the current folder
    std::string installeddata;  // read when a data file is missing from the current folder
};

layout decide(const facts &f);

// The facts of this process, for the executable at exefile.
facts observe(const std::string &exefile);

// Makes the folders and enters the work folder. Returns a message for each that failed; the
// program then goes on: settings that cannot be written are told when written, and the memory
// image is kept in the current folder.
std::vector<std::string> prepare(const layout &l);

// The settings file beside the executable: its name with the extension replaced by ".ini".
std::string besideexecutable(const std::string &exefile);

} // namespace places
