#include "braille/tableload.h"
#include "braille/textlines.h"
#include "platform/codepage/cp1250.h"

#include <charconv>
#include <cstdint>
#include <optional>

namespace {

// A whole decimal number, an optional sign in front, nothing else.
std::optional<std::int64_t> wholenumber(const std::string &text) {
    const char *first = text.data();
    const char *last = first + text.size();
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-')
        ++first;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(first, last, value, 10);
    if (ec != std::errc() || end != last || first == last)
        return std::nullopt;
    return value;
}

// The offending text as a message shows it: at most 40 characters, control characters as "?",
// in UTF-8 as every message is.
std::string shown(const std::string &text) {
    std::string start = text.substr(0, 40);
    for (char &c : start)
        if (static_cast<unsigned char>(c) < 32)
            c = '?';
    return codepage::cp1250toutf8(start) + (text.size() > 40 ? "..." : "");
}

// The file is not known here: its place stays empty for the file's reader to fill.
tableerror atline(usertext::id what, long number, std::string detail = {}) {
    return tableerror(usertext::message{what, {"", std::to_string(number), std::move(detail)}});
}

} // namespace

void loadechotable(std::istream &in, echokeytable &table) {
    std::uint8_t i = 0;
    std::string line;
    long number = 0;
    while (tablelines::readline(in, line)) {
        ++number;
        if (line.empty())
            continue;
        // Without "=" a line has no name to speak, even when it reads as a code.
        if (line.find('=') == std::string::npos)
            throw atline(usertext::id::keynamesnoequals, number, shown(line));
        auto [code, text] = tablelines::split(line);
        const auto value = wholenumber(code);
        if (!value)
            throw atline(usertext::id::keynamesnotnumber, number, shown(code));
        table[i].code = static_cast<char>(static_cast<std::uint64_t>(*value) & 0xffu);
        table[i].text = std::move(text);
        ++i; // wraps from 255 to 0: the 257th line replaces entry 0
    }
    if (in.bad())
        throw atline(usertext::id::keynameslineunreadable, number + 1);
}
