/*
 * Reads a braille table from a stream into a brailletable. Section headers switch between the
 * prefix list, plain characters and characters under a named "#" prefix. Each non-empty line
 * inside a section is split into its text and its dots and kept in file order, up to the table's
 * fixed limits. A line past a limit empties the whole table before the error goes on. A stream
 * that fails is reported at the line after the last one read. Errors carry the line number and
 * leave the file name empty.
 */
#include "braille/tableload.h"
#include "braille/textlines.h"

namespace {

enum class section { none, prefixes, characters };

// The file is not known here: its place stays empty for the file's reader to fill.
tableerror atline(usertext::id what, long number, std::string detail = {}) {
    return tableerror(usertext::message{what, {"", std::to_string(number), std::move(detail)}});
}

} // namespace

void loadbrailletable(std::istream &in, brailletable &table) {
    // Characters are always reset, but prefixes only when a [prefixes] header appears, so a file
    // without one keeps the prefixes already in the table.
    table.brlcharcount = 0;
    section kind = section::none;
    std::string prefix; // the name of a "#" section
    std::string line;
    long number = 0;
    try {
        while (tablelines::readline(in, line)) {
            ++number;
            if (!line.empty() && line[0] == '[') {
                // The name is the line without its first and last character, compared exactly.
                const std::string name = line.size() >= 2 ? line.substr(1, line.size() - 2) : "";
                prefix.clear();
                if (name == "prefixes") {
                    kind = section::prefixes;
                    table.brlprefixcount = 0;
                } else if (name == "characters") {
                    kind = section::characters;
                } else if (!name.empty() && name[0] == '#') {
                    kind = section::characters;
                    prefix = name;
                } else {
                    kind = section::none;
                }
                continue;
            }
            // In the prefixes section only lines starting with "#" are kept; all other lines there
            // are ignored.
            if (kind == section::prefixes && !line.empty() && line[0] == '#') {
                if (table.brlprefixcount == brailletable::maxprefixes)
                    throw atline(usertext::id::brailletabletoomanyprefixes, number,
                                 std::to_string(brailletable::maxprefixes));
                auto [name, dots] = tablelines::split(line);
                brlpreftype &entry = table.brlprefixes[size_t(table.brlprefixcount++)];
                entry.name = std::move(name);
                entry.dots = std::move(dots);
            } else if (kind == section::characters && !line.empty()) {
                if (table.brlcharcount == brailletable::maxchars)
                    throw atline(usertext::id::brailletabletoomanycharacters, number,
                                 std::to_string(brailletable::maxchars));
                auto [text, dots] = tablelines::split(line);
                brlchartype &entry = table.brlchars[size_t(table.brlcharcount++)];
                // Characters outside a "#" section get the empty prefix, which matches when no
                // prefix is in force.
                entry.prefix = prefix;
                entry.text = std::move(text);
                entry.dots = std::move(dots);
            }
        }
    } catch (const tableerror &) {
        // A table cut short would translate some chords and silently drop others.
        table.clear();
        throw;
    }
    // bad() marks a failed read rather than the end of the file; the fault is placed at the line
    // after the last one read.
    if (in.bad())
        throw atline(usertext::id::brailletablelineunreadable, number + 1);
}
