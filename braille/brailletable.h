#pragma once

#include "platform/messages/usermessage.h"

#include <array>
#include <string>

// A prefix of the braille table: a pattern that changes the meaning of the patterns after it.
struct brlpreftype {
    std::string name; // as written before "=", its "#" included
    std::string dots;
};

// A character of the braille table: what a pattern gives under a prefix (empty: none).
struct brlchartype {
    std::string prefix;
    std::string text; // Windows-1250
    std::string dots;
};

// A braille table or key-echo file that cannot be used. The message names the file, the line and
// the fault, and is shown in the interface language.
struct tableerror : usertext::error {
    using usertext::error::error;
};

// The braille table and the prefix in force. Patterns are dot digits in ascending order ("1",
// "145"); " " is the space chord and "" no chord. Entries are searched in file order.
class brailletable {
  public:
    static constexpr int maxprefixes = 10;
    static constexpr int maxchars = 254;

    std::array<brlpreftype, maxprefixes> brlprefixes{};
    int brlprefixcount = 0;
    std::array<brlchartype, maxchars> brlchars{};
    int brlcharcount = 0;
    // The name of the prefix read last and not yet used up, or empty.
    std::string currentprefix;

    // The text pattern gives under the prefix in force; selects, uses up or ends a prefix.
    std::string dotstotext(const std::string &pattern);
    void clear() { *this = brailletable{}; }
};
