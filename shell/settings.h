#pragma once

#include "platform/profile/inifile.h"

#include <functional>

// The user's choices that other subsystems own and the settings file keeps.
struct settingvalues {
    bool &voiceallowed;
    bool &zumirasounds;
    int &sndvolume; // hundredths of a decibel, -10000 (silent) to 0 (full)
    bool &braillemode;
};

// Reads and writes the user's settings in the ini file beside the executable.
class settings {
  public:
    settings(profile::inifile &ini, settingvalues values);

    // Reads the stored values and returns the tick of "Use SAPI5 voice". On the first start (no
    // file) voiceallowed becomes whether a voice enumerator could be created, and that is written,
    // which creates the file. Until the user has stored a tick, the system voice is on exactly
    // when a screen reader runs, so that its speech and ours share speech-dispatcher's one queue
    // instead of sounding at once; that default is not written, the stored tick always wins.
    bool readsettings(
        const std::function<bool()> &enumeratorcreated,
        const std::function<bool()> &screenreaderruns = [] { return false; });
    // Writes voiceallowed, zumirasounds, sndvolume, braillekeys, in one replacement of the file.
    void writesettings();

  private:
    profile::inifile &ini;
    settingvalues values;
};
