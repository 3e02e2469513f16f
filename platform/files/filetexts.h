#pragma once

#include "platform/files/atomicreplace.h"
#include "platform/files/regularfile.h"
#include "platform/messages/usermessage.h"

#include <string>

// Every message that tells the user about a damaged, missing or unwritable file of theirs (the
// settings file, the memory image, the sound file), shown in the interface language. The reason
// put into it is English words that do not depend on the process locale.
namespace files::texts {

enum class id {
    settingsunreadable, // the settings file exists but cannot be read
    settingsunwritable, // a settings write failed
    memoryunreadable,   // ram.dat exists but cannot be read
    memoryunwritable,   // ram.dat could not be replaced
    soundsunreadable,   // sounds.dat exists but cannot be read
};

// The message of id with the file's path and the reason put in.
usertext::message format(id which, const std::string &path, const std::string &reason);

// Why a read failed: what the path is when not a file, the system's reason, or the size.
std::string reason(const readresult &r, std::uint64_t limit);
// Why a replacement failed.
std::string reason(const replaceerror &e);
// An errno value as words, the same under every locale.
std::string errortext(int error);
// What a path names when it is not a regular file: "a folder", "a named pipe (FIFO)", ...
std::string kindtext(kind what);

} // namespace files::texts
