/*
 * Reads and writes the settings through the references in settingvalues, so reading assigns
 * straight into the variables the other subsystems use. readsettings fills them from the ini file
 * and returns the SAPI5 tick. writesettings stores four of them inside one batch.
 */
#include "shell/settings.h"

#include <algorithm>

settings::settings(profile::inifile &ini, settingvalues values) : ini(ini), values(values) {}

bool settings::readsettings(const std::function<bool()> &enumeratorcreated,
                            const std::function<bool()> &screenreaderruns) {
    // When there is no file, only voiceallowed is decided and written. The other values keep what
    // they had.
    if (!ini.exists()) {
        values.voiceallowed = enumeratorcreated();
        ini.writeint("voice", "voiceallowed", values.voiceallowed ? 1 : 0);
        return screenreaderruns();
    }
    values.voiceallowed = ini.readint("voice", "voiceallowed", 1) != 0;
    values.zumirasounds = ini.readint("sounds", "zumirasounds", 1) != 0;
    // A volume outside the scale would amplify past full; hold it within.
    values.sndvolume = std::clamp(ini.readint("sounds", "sndvolume", 0), -10000, 0);
    values.braillemode = ini.readint("keyboard", "braillekeys", 0) != 0;
    // The tick is parsed only when the key exists. A missing key falls back to screenreaderruns,
    // not to 0.
    if (!ini.readstring("Voice", "sapi5"))
        return screenreaderruns();
    return ini.readint("Voice", "sapi5", 0) != 0;
}

void settings::writesettings() {
    profile::inifile::batch together(ini);
    ini.writeint("voice", "voiceallowed", values.voiceallowed ? 1 : 0);
    ini.writeint("sounds", "zumirasounds", values.zumirasounds ? 1 : 0);
    ini.writeint("sounds", "sndvolume", values.sndvolume);
    ini.writeint("keyboard", "braillekeys", values.braillemode ? 1 : 0);
}
