#pragma once

#include <string>

namespace places {

// Where to read the data file of that bare name (sounds.dat, a braille or key-echo table): the
// current folder when it is there, so a player's own file wins; otherwise the installed data
// folder when it holds the file; otherwise the bare name, so a message about a missing file
// names it as the player knows it.
std::string datafile(const std::string &name);
std::string datafile(const std::string &name, const std::string &installeddata);

// The installed data folder found from the running executable (<bin>/../share/vlak), "" when
// there is none.
std::string installeddatafolder();
std::string installeddatafolder(const std::string &exefolder);

} // namespace places
