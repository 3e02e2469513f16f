#pragma once

#include <cstdint>
#include <string>

namespace files {

// What a path names, following links.
enum class kind { missing, regular, folder, fifo, device, socket, other };

kind kindof(const std::string &path);

struct readresult {
    enum outcome { ok, missing, notregular, unreadable, toolarge };
    outcome result = ok;
    kind what = kind::regular; // for notregular: what the path names instead
    int error = 0;             // for unreadable: the errno of the failing call
    std::uint64_t size = 0;    // the file's size (for toolarge, the size refused)
    std::string bytes;         // for ok: the whole file
};

// Reads a whole regular file of at most limit bytes. The open never blocks (a named pipe with
// no writer would hold a plain open for ever), and what the opened file is comes from fstat, so
// a link is judged by what it points to and nothing can be swapped in between check and read.
readresult readregular(const std::string &path, std::uint64_t limit);

} // namespace files
