#pragma once

#include "platform/files/atomicreplace.h"
#include "platform/files/regularfile.h"

#include <string>

// Every text that tells the user about a damaged, missing or unwritable file of theirs (the
// settings file, the memory image, the sound file). They are English for now and kept together
// here, as templates with %1 (the file) and %2 (the reason), so that they can be put into the
// interface language in one place.
namespace files::texts {

enum class id {
    settingsunreadable, // the settings file exists but cannot be read
    settingsunwritable, // a settings write failed
    memoryunreadable,   // ram.dat exists but cannot be read
    memoryunwritable,   // ram.dat could not be replaced
    soundsunreadable,   // sounds.dat exists but cannot be read
};

// The text of id with the file's path and the reason put in.
std::string format(id which, const std::string &path, const std::string &reason);

// Why a read failed: what the path is when not a file, the system's reason, or the size.
std::string reason(const readresult &r, std::uint64_t limit);
// Why a replacement failed.
std::string reason(const replaceerror &e);
// An errno value as words, the same under every locale.
std::string errortext(int error);
// What a path names when it is not a regular file: "a folder", "a named pipe (FIFO)", ...
std::string kindtext(kind what);

} // namespace files::texts
