#pragma once

#include <cstdlib>

// A test program run with VLAK_TEST_LOCALE=NAME runs under that locale, compiled into the build
// folder (VLAK_LOCPATH): the environment is set before the application object takes the locale
// from it, exactly as a user's regional settings would be. (One variable, because CTest's test
// discovery cannot pass a list of them.)
inline void applytestlocale() {
    const char *name = std::getenv("VLAK_TEST_LOCALE");
    if (!name)
        return;
    setenv("LOCPATH", VLAK_LOCPATH, 1);
    setenv("LC_ALL", name, 1);
    setenv("LANG", name, 1);
}
