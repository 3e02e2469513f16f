#pragma once

#include "platform/messages/usermessage.h"
#include <cstdint>
#include <functional>

#include <optional>
#include <string>
#include <vector>

namespace profile {

struct profileerror : usertext::error {
    using usertext::error::error;
};

// A settings file in the ini format: "[section]" lines followed by "key=value" lines. Section and
// key names match without regard to letter case; a name keeps the case it was first written in;
// lines the reader does not understand are kept as they are. Nothing is cached: every read reads
// the file and every write replaces it atomically (files::replacefile), so a crash never leaves a
// half-written file.
//
// A file that exists but cannot be read (no permission, a folder, a named pipe, far too large)
// is never overwritten, and a write that fails does not end anything: in both cases the user is
// told once through onfault, and from then on the settings live in memory until the program
// ends, starting from the defaults (an unreadable file) or from what was being written.
class inifile {
  public:
    explicit inifile(std::string path);

    const std::string &path() const { return filepath; }
    bool exists() const;

    std::optional<std::string> readstring(const std::string &section, const std::string &key) const;
    // A missing key or a value that is not a whole decimal number gives the default.
    int readint(const std::string &section, const std::string &key, int defaultvalue) const;

    void writestring(const std::string &section, const std::string &key, const std::string &value);
    void writeint(const std::string &section, const std::string &key, int value);

    // Told once, with the text for the user, when the file is found unreadable or a write fails.
    std::function<void(const usertext::message &message)> onfault;
    // True once the settings live in memory only (after the fault was told).
    bool detached() const { return inmemory.has_value(); }

    // All the writes of one command, stored as one replacement of the file when the outermost
    // batch ends: killed at any moment, the file holds all of the command's settings or none.
    // Reads inside the batch see its writes. A batch left by an exception stores nothing.
    class batch {
      public:
        explicit batch(inifile &ini);
        ~batch();
        batch(const batch &) = delete;
        batch &operator=(const batch &) = delete;

      private:
        inifile &ini;
        int exceptions;
    };

    // Stores the writes of the open batches now, in one replacement: for a process that ends
    // at once inside a command, after the command's writes and before its closing words.
    void flush();

    // Larger than this is not a settings file; it is refused like an unreadable one.
    static constexpr std::uint64_t maxsize = 1u << 20;

  private:
    struct write {
        std::string section, key, value;
    };
    std::vector<std::string> current() const;
    std::vector<std::string> stored() const;
    void store(const std::vector<std::string> &lines);
    void fault(const usertext::message &message) const;

    std::string filepath;
    mutable std::optional<std::vector<std::string>> inmemory;
    int batchdepth = 0;
    std::vector<write> pending;
};

// Strict decimal integer: optional blanks, optional sign, digits, optional blanks.
std::optional<int> parseint(const std::string &text);

} // namespace profile
