#pragma once

#include "platform/files/regularfile.h"

#include <cstddef>
#include <stdexcept>
#include <string>

namespace files {

struct replaceerror : std::runtime_error {
    replaceerror(const std::string &path, int error, kind what = kind::regular)
        : std::runtime_error(path), path(path), error(error), what(what) {}
    std::string path;
    int error;                 // errno of the failing call; 0 when what says the fault
    kind what = kind::regular; // a path that names something other than a file is not replaced
};

// Puts size bytes in place of path in one step: a temporary file path + ".XXXXXX" in the same
// folder is written, flushed to the disk and given the old file's permissions (and, for root,
// its owner), then renamed over path, and the folder is flushed. Killed at any moment, the
// folder holds the old file or the new one, whole, and perhaps a temporary file that
// removestaletemps clears. A link is followed: the file it points to is replaced. A file the
// user may not write is not replaced. Throws replaceerror; path is then untouched and no
// temporary file is left.
void replacefile(const std::string &path, const char *data, std::size_t size);

// Removes the temporary files a replacement of path left when the process was killed during
// it: this user's regular files named path + "." + six letters or digits. Returns how many.
int removestaletemps(const std::string &path);

} // namespace files
