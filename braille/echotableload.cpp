#include "braille/tableload.h"
#include "braille/textlines.h"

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

} // namespace

void loadechotable(std::istream &in, echokeytable &table) {
    std::uint8_t i = 0;
    std::string line;
    long number = 0;
    while (tablelines::readline(in, line)) {
        ++number;
        if (line.empty())
            continue;
        auto [code, text] = tablelines::split(line);
        const auto value = wholenumber(code);
        if (!value) {
            std::string shown = code.substr(0, 40);
            for (char &c : shown)
                if (static_cast<unsigned char>(c) < 32)
                    c = '?';
            throw tableerror("line " + std::to_string(number) + ": \"" + shown +
                             (code.size() > 40 ? "..." : "") + "\" is not a whole number");
        }
        table[i].code = static_cast<char>(static_cast<std::uint64_t>(*value) & 0xffu);
        table[i].text = std::move(text);
        ++i; // wraps from 255 to 0: the 257th line replaces entry 0
    }
    if (in.bad())
        throw tableerror("line " + std::to_string(number + 1) + ": cannot be read");
}
