/*
 * Turns the outcomes of reads and replacements into the user messages of files::texts. format
 * picks the interface message for an id and puts the path and a reason into it. The reason
 * functions build that reason from a readresult or a replaceerror, through kindtext and errortext.
 * Every reason is English made of fixed words and decimal digits, so it reads the same whatever
 * the process locale.
 */
#include "platform/files/filetexts.h"

#include <cerrno>
#include <cstring>

namespace files::texts {
namespace {

std::string decimal(std::uint64_t n) {
    return std::to_string(n); // digits only: the same under every locale
}

} // namespace

usertext::message format(id which, const std::string &path, const std::string &reason) {
    // Indexed by int(which), so its entries follow the order of the enumerators of id: the second
    // enumerator, settingsunwritable, picks settingsnotstored.
    static constexpr usertext::id messages[] = {
        usertext::id::settingsunreadable, usertext::id::settingsnotstored,
        usertext::id::memorynotread,      usertext::id::memorynotsaved,
        usertext::id::soundsnotread,
    };
    return {messages[int(which)], {path, reason}};
}

std::string kindtext(kind what) {
    switch (what) {
    case kind::folder:
        return "a folder";
    case kind::fifo:
        return "a named pipe (FIFO)";
    case kind::device:
        return "a device";
    case kind::socket:
        return "a socket";
    case kind::missing:
        return "nothing";
    case kind::regular:
        return "a file";
    case kind::other:
        break;
    }
    return "something other than a file";
}

std::string errortext(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return "permission denied";
    case EROFS:
        return "the disk is read-only";
    case ENOSPC:
        return "the disk is full";
    case EDQUOT:
        return "the disk quota is used up";
    case ENOENT:
        return "the folder does not exist";
    case ENOTDIR:
        return "a part of the path is not a folder";
    case EISDIR:
        return "it is a folder";
    case EFBIG:
        return "the file would be larger than the system allows";
    case EIO:
        return "an input/output error";
    case ELOOP:
        return "too many links";
    case ENAMETOOLONG:
        return "the name is too long";
    case EMFILE:
    case ENFILE:
        return "too many open files";
    }
    // The symbolic name is the same under every locale; the description would not be.
    const char *name = ::strerrorname_np(error);
    // An errno with no words here, say 9999, gives "system error 9999", followed by its symbolic
    // name in parentheses when strerrorname_np knows one.
    return "system error " + decimal(std::uint64_t(error)) +
           (name ? std::string(" (") + name + ")" : "");
}

std::string reason(const readresult &r, std::uint64_t limit) {
    switch (r.result) {
    case readresult::notregular:
        return "it is " + kindtext(r.what) + ", not a file";
    case readresult::unreadable:
        return errortext(r.error);
    case readresult::toolarge:
        // With size 70000 and limit 65536 this gives "it holds 70000 bytes, more than the 65536
        // such a file can hold".
        return "it holds " + decimal(r.size) + " bytes, more than the " + decimal(limit) +
               " such a file can hold";
    case readresult::missing:
        return "it does not exist";
    case readresult::ok:
        break;
    }
    return "it was read";
}

std::string reason(const replaceerror &e) {
    // An error of 0 means the path named something other than a file, so what gives the reason: a
    // folder gives "it is a folder, not a file".
    if (e.error == 0)
        return "it is " + kindtext(e.what) + ", not a file";
    return errortext(e.error);
}

} // namespace files::texts
