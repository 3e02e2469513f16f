/*
 * Reads and writes an ini settings file as a list of lines. Every read goes through stored, which
 * reads the file afresh or returns the memory copy once a fault detached it, and current, which
 * replays an open batch's pending writes over that. Every write edits the lines with find and
 * apply, which keep unknown lines and the first-written case of names. store then replaces the
 * whole file, or only the memory copy after a fault. Writes made while batchdepth is above zero
 * are queued, and the outermost batch stores them as one replacement.
 */
#include "platform/profile/inifile.h"

#include "platform/files/atomicreplace.h"
#include "platform/files/filetexts.h"
#include "platform/files/regularfile.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <vector>

namespace profile {
namespace {

// Blanks and letter case as ASCII has them: the C library's versions follow the process
// locale, and a file must read the same under every regional setting.
bool isblank(char c) {
    // Space plus the ASCII range tab through carriage return: tab, line feed, vertical tab, form
    // feed and carriage return.
    return c == ' ' || (c >= '\t' && c <= '\r');
}
char lower(char c) {
    // Only A to Z fold; UTF-8 bytes are left as they are, so non-ASCII names match only exactly.
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

std::string trim(const std::string &s) {
    size_t b = 0, e = s.size();
    while (b < e && isblank(s[b]))
        ++b;
    while (e > b && isblank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

bool sameName(const std::string &a, const std::string &b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

// Splits on line feeds and drops one carriage return per line, so CRLF files read like LF ones;
// "a\nb\n" gives two lines, not three, and empty text gives none.
std::vector<std::string> splitlines(const std::string &text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        std::string line =
            text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        if (nl == std::string::npos)
            break;
        start = nl + 1;
    }
    return lines;
}

// The section name of a "[name]" line, or nothing for any other line.
std::optional<std::string> sectionof(const std::string &line) {
    std::string t = trim(line);
    // The line must start with '[' after trimming, and text after ']' is ignored: "[ Sound ] x"
    // names the section "Sound".
    if (t.size() < 2 || t.front() != '[')
        return std::nullopt;
    size_t close = t.find(']');
    if (close == std::string::npos)
        return std::nullopt;
    return trim(t.substr(1, close - 1));
}

// The key of a "key=value" line, or nothing.
std::optional<std::string> keyof(const std::string &line) {
    size_t eq = line.find('=');
    if (eq == std::string::npos)
        return std::nullopt;
    std::string k = trim(line.substr(0, eq));
    // A key starting with ';' makes a comment line even when it holds '=', and "=x" has no key.
    if (k.empty() || k.front() == ';')
        return std::nullopt;
    return k;
}

struct location {
    long sectionline = -1; // index of the "[section]" line
    long keyline = -1;     // index of the "key=" line inside it
    long lastline = -1;    // last non-blank line of the section
};

// Stops at the next section header, recording the first matching key and the section's last
// non-blank line, so a new key goes after the section's content rather than after blank lines
// before the next section.
location find(const std::vector<std::string> &lines, const std::string &section,
              const std::string &key) {
    location at;
    bool inside = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (auto s = sectionof(lines[i])) {
            if (inside)
                break; // only the first section of that name counts
            if (sameName(*s, section)) {
                inside = true;
                at.sectionline = at.lastline = long(i);
            }
            continue;
        }
        if (!inside)
            continue;
        if (!trim(lines[i]).empty())
            at.lastline = long(i);
        // Only the first matching key counts; a later duplicate in the section is neither read nor
        // changed.
        if (auto k = keyof(lines[i]); k && at.keyline < 0 && sameName(*k, key))
            at.keyline = long(i);
    }
    return at;
}

void apply(std::vector<std::string> &lines, const std::string &section, const std::string &key,
           const std::string &value) {
    location at = find(lines, section, key);
    if (at.keyline >= 0) {
        std::string &line = lines[size_t(at.keyline)];
        // The key keeps its spelling and case from the file, with surrounding blanks dropped; only
        // the value is replaced.
        line = trim(line.substr(0, line.find('='))) + "=" + value;
    } else if (at.sectionline >= 0) {
        // For an empty section lastline is the header itself, so the key follows the header.
        lines.insert(lines.begin() + at.lastline + 1, key + "=" + value);
    } else {
        // A blank line separates a new section from non-blank text before it.
        if (!lines.empty() && !trim(lines.back()).empty())
            lines.emplace_back();
        lines.push_back("[" + section + "]");
        lines.push_back(key + "=" + value);
    }
}

} // namespace

std::optional<int> parseint(const std::string &text) {
    std::string t = trim(text);
    // from_chars takes '-' but not '+', so a leading plus is removed first; "+ 5" still fails on
    // the blank, and a number beyond int, such as 3000000000, gives nothing.
    if (!t.empty() && t.front() == '+')
        t.erase(0, 1);
    if (t.empty())
        return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size())
        return std::nullopt;
    return value;
}

inifile::inifile(std::string path) : filepath(std::move(path)) {}

bool inifile::exists() const {
    return files::kindof(filepath) != files::kind::missing;
}

void inifile::fault(const usertext::message &text) const {
    if (onfault)
        onfault(text);
}

std::vector<std::string> inifile::stored() const {
    // A detached file is never read again; its lines live only in inmemory.
    if (inmemory)
        return *inmemory;
    const files::readresult r = files::readregular(filepath, maxsize);
    if (r.result == files::readresult::ok)
        return splitlines(r.bytes);
    if (r.result == files::readresult::missing)
        return {};
    // Left alone from now on: the defaults stand in for what could not be read.
    inmemory.emplace();
    fault(files::texts::format(files::texts::id::settingsunreadable, filepath,
                               files::texts::reason(r, maxsize)));
    return {};
}

std::vector<std::string> inifile::current() const {
    // Pending writes exist only inside a batch, so reads there see writes that have not reached
    // the file.
    auto lines = stored();
    for (const write &w : pending)
        apply(lines, w.section, w.key, w.value);
    return lines;
}

void inifile::store(const std::vector<std::string> &lines) {
    if (inmemory) {
        *inmemory = lines;
        return;
    }
    std::string text;
    for (const auto &l : lines)
        text += l + "\n";
    try {
        files::replacefile(filepath, text.data(), text.size());
    } catch (const files::replaceerror &e) {
        // The lines being written become the memory copy, so they stay readable until the program
        // ends.
        inmemory = lines;
        fault(files::texts::format(files::texts::id::settingsunwritable, filepath,
                                   files::texts::reason(e)));
    }
}

std::optional<std::string> inifile::readstring(const std::string &section,
                                               const std::string &key) const {
    const auto lines = current();
    location at = find(lines, section, key);
    if (at.keyline < 0)
        return std::nullopt;
    const std::string &line = lines[size_t(at.keyline)];
    // The value is everything after the first '=', trimmed: "name = a=b" reads as "a=b".
    return trim(line.substr(line.find('=') + 1));
}

int inifile::readint(const std::string &section, const std::string &key, int defaultvalue) const {
    auto text = readstring(section, key);
    if (!text)
        return defaultvalue;
    return parseint(*text).value_or(defaultvalue);
}

void inifile::writestring(const std::string &section, const std::string &key,
                          const std::string &value) {
    // Inside a batch the write is only queued, until the outermost batch ends or flush runs.
    if (batchdepth > 0) {
        pending.push_back({section, key, value});
        return;
    }
    auto lines = stored();
    apply(lines, section, key, value);
    store(lines);
}

void inifile::writeint(const std::string &section, const std::string &key, int value) {
    writestring(section, key, std::to_string(value));
}

void inifile::flush() {
    std::vector<write> writes;
    // pending is emptied before storing, so a later flush or the batch's end after an explicit
    // flush stores nothing twice.
    writes.swap(pending);
    if (writes.empty())
        return;
    // The file as it is now, in case it changed while the command ran, with all its writes.
    auto lines = stored();
    for (const write &w : writes)
        apply(lines, w.section, w.key, w.value);
    store(lines);
}

// Counting the exceptions in flight at construction tells the destructor whether an exception is
// leaving this batch's scope, even when the batch was made during unwinding.
inifile::batch::batch(inifile &ini) : ini(ini), exceptions(std::uncaught_exceptions()) {
    ++ini.batchdepth;
}

inifile::batch::~batch() {
    // Inner batches only lower the depth; the outermost one decides.
    if (--ini.batchdepth > 0)
        return;
    if (std::uncaught_exceptions() > exceptions)
        ini.pending.clear();
    else
        ini.flush();
}

} // namespace profile
