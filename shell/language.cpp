/*
 * Holds the interface language as a catalog base kept under environment/language in the settings
 * file; text and tell both pass through lookupbase, so no lookup sees an unrecognised base.
 */
#include "shell/language.h"

#include "platform/messages/usermessage.h"
#include "shell/resourcelocalizer.h"

void language::readlanguage() {
    languagebase = ini.readint("environment", "language", 1000);
}

void language::writelanguage() {
    ini.writeint("environment", "language", languagebase);
}

int language::lookupbase() const {
    // A stored base such as 4000 or 0 stays in languagebase, and writelanguage writes it back
    // unchanged, but lookups treat it as 1000.
    return languagebase == 1000 || languagebase == 2000 || languagebase == 3000 ? languagebase
                                                                                : 1000;
}

std::string language::text(int offset) const {
    return TResourceLocalizer::getstring(lookupbase(), offset);
}

std::string language::tell(const std::exception &error) const {
    if (const auto *ours = dynamic_cast<const usertext::error *>(&error))
        return usertext::text(ours->told, lookupbase());
    return error.what();
}
