/*
 * Turns held dot keys, or a braille-cell character, into a dot pattern for the braille table.
 */
#include "braille/keyboardstate.h"

namespace {

// Dots 1 to 6, in order, by the virtual-key code of their key.
constexpr int dotkeys[6] = {'F', 'D', 'S', 'J', 'K', 'L'};

} // namespace

// Dot keys win over space. With none held, the pattern is " " or empty, and the prefix is dropped.
void keyboardstate::readchord() {
    dotpattern.clear();
    for (int dot = 0; dot < 6; ++dot)
        if (held.held(dotkeys[dot]))
            dotpattern += char('1' + dot);
    if (!dotpattern.empty())
        return;
    if (held.held(keys::vkspace))
        dotpattern.assign(1, ' ');
    table.currentprefix.clear();
}

std::string keyboardstate::cellpattern(char32_t character) {
    // Bit n of the offset from U+2800 is dot n+1, so U+280B gives "124".
    if (character < 0x2800 || character > 0x283f)
        return {};
    if (character == 0x2800)
        return std::string(1, ' ');
    std::string pattern;
    for (int dot = 0; dot < 6; ++dot)
        if ((character - 0x2800) & (1u << dot))
            pattern += char('1' + dot);
    return pattern;
}
