#pragma once

#include "platform/profile/inifile.h"

#include <exception>
#include <string>

// The interface language: the catalog base in force, read from and written to the settings file.
// Looked-up texts follow it at once; captions set at creation change only at the next start.
class language {
  public:
    explicit language(profile::inifile &ini) : ini(ini) {}

    int languagebase = 1000;

    void readlanguage();
    void writelanguage();
    // The catalog text at offset in the current language, Windows-1250. A base that is not one
    // of the catalog's languages reads as Czech, the default, so no caption is left empty.
    std::string text(int offset) const;
    // What an error says, in the current language when it carries one of our own messages and
    // as it stands otherwise; UTF-8.
    std::string tell(const std::exception &error) const;
    // The base lookups use: languagebase when it is one of the catalog's languages, else Czech.
    int lookupbase() const;

  private:
    profile::inifile &ini;
};
