#pragma once

#include "braille/brailletable.h"
#include "platform/keys/virtualkeys.h"

#include <string>

// The keyboard state that every window shares, one for the process: the keys held (fed by one
// application-wide event filter, so a key pressed in one window and released in another is
// still right), the braille keyboard switch, the chord being typed and the braille table with
// its prefix in force.
struct keyboardstate {
    keys::heldkeys held;
    bool braillemode = false;
    std::string dotpattern;
    brailletable table;

    // The chord held now as a dot pattern (F D S J K L are dots 1 to 6), or " " for the space
    // bar alone. A key press that holds no dot key ends the prefix in force.
    void readchord();
    // The pattern of a cell of the Unicode braille block (U+2800 to U+283F), as a braille
    // display's keys type it; empty for any other character.
    static std::string cellpattern(char32_t character);
};
