#include "runtime/formatnum.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

std::string formatnum(double value, char decimalseparator) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0";

    // Round to 15 significant digits once; the digits and the exponent after rounding decide
    // the notation (999999999999999.9 becomes 1E15). to_chars, unlike printf, ignores the
    // process locale, whose decimal comma would otherwise end up among the digits.
    // The longest result, "d.dddddddddddddde-308", fits with room to spare.
    char buffer[64];
    const char *end =
        std::to_chars(buffer, std::end(buffer), std::fabs(value), std::chars_format::scientific, 14)
            .ptr;
    const char *e = std::find(std::cbegin(buffer), end, 'e');
    std::string digits;
    std::copy_if(std::cbegin(buffer), e, std::back_inserter(digits),
                 [](char c) { return c != '.'; });
    int exponent = 0;
    std::from_chars(e + 1 + (e[1] == '+'), end, exponent);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = value < 0 ? "-" : "";
    if (exponent >= -4 && exponent < 15) {
        if (exponent < 0) {
            out += "0";
            out += decimalseparator;
            out += std::string(size_t(-exponent - 1), '0') + digits;
        } else if (size_t(exponent) + 1 >= digits.size()) {
            out += digits + std::string(size_t(exponent) + 1 - digits.size(), '0');
        } else {
            out += digits.substr(0, size_t(exponent) + 1);
            out += decimalseparator;
            out += digits.substr(size_t(exponent) + 1);
        }
    } else {
        out += digits.substr(0, 1);
        if (digits.size() > 1) {
            out += decimalseparator;
            out += digits.substr(1);
        }
        out += "E" + std::to_string(exponent);
    }
    return out;
}
