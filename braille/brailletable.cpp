#include "braille/brailletable.h"

std::string brailletable::dotstotext(const std::string &pattern) {
    if (pattern == " ") {
        currentprefix.clear();
        return " ";
    }
    // A prefix's pattern always selects it, even while another prefix is in force.
    for (int i = 0; i < brlprefixcount; ++i)
        if (brlprefixes[size_t(i)].dots == pattern) {
            currentprefix = brlprefixes[size_t(i)].name;
            return {};
        }
    for (int i = 0; i < brlcharcount; ++i) {
        const brlchartype &entry = brlchars[size_t(i)];
        if (entry.dots == pattern && entry.prefix == currentprefix) {
            // The capital sign governs one character; other prefixes last until a space.
            if (currentprefix == "#cap")
                currentprefix.clear();
            return entry.text;
        }
    }
    return {};
}
