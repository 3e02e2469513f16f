#pragma once

#include "braille/keyboardstate.h"
#include "braille/mainkeys.h"
#include "platform/audio/devicewavelist.h"
#include "platform/audio/sounddevice.h"
#include "platform/keys/heldkeyfeed.h"
#include "platform/profile/inifile.h"
#include "program/zumprog.h"
#include "runtime/devicememory.h"
#include "runtime/printing.h"
#include "runtime/runcycle.h"
#include "runtime/screen.h"
#include "runtime/sounds.h"
#include "runtime/zumlibrary.h"
#include "shell/language.h"
#include "shell/laterwaves.h"
#include "shell/settings.h"
#include "speech/sapi4voice.h"
#include "speech/speechfront.h"

#include <QString>
#include <functional>
#include <memory>
#include <string>

class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TAboutbox;

// The whole application, built in its fixed start-up order and wired once: the runtime's own
// state first, then the windows. Tests build it with their own executable path and data folder.
class application {
  public:
    // How much of the start the constructor makes. whole: everything, in order. windowfirst:
    // the main window and the files whose faults are told before it appears (the memory image,
    // the sound file read and checked) and the other windows, hidden; the caller shows the
    // window and then calls finishstart (the program does so once the window is exposed),
    // which makes the rest in order: the sound device with the sound file's waves, the voices
    // and the settings, the key tables and the voice list.
    enum class startup { whole, windowfirst };

    // exepath decides the window title and, unless settingsfile names one, the settings file
    // (beside it, its extension replaced by ".ini").
    application(const QString &exepath, char decimalseparator, const std::string &settingsfile = {},
                startup how = startup::whole);
    ~application();

    // The settings file beside the executable.
    static std::string settingspath(const QString &exepath);
    // The window title: the executable's name up to its first "." and the program title.
    static QString title(const QString &exepath, const language &lang);

    profile::inifile ini;
    language lang;
    speechfront speech;
    // The sound device and the wave list live as long as the application; the device is opened
    // first in finishstart, before the settings are read. The sound commands hold the
    // forwarding list from the first moment; it keeps the sound file's waves until then.
    std::unique_ptr<audio::sounddevice> device;
    std::unique_ptr<audio::devicewavelist> waves;
    laterwaves wavesonceopen{waves};
    // The embedded engine in its role: voices, the prepared engine, the stored choice. Its
    // speech stream plays on the device, so it is declared after it and goes first.
    sapi4voice sapi4{speech, ini, lang};
    soundcommands sounds;
    // Held keys, the braille switch, the chord and the braille table: shared by every window.
    keyboardstate keyboard;
    settings usersettings;

    screen scr;
    printer print;
    devicememory memory;
    zumlibrary library;
    zumprog program;
    // The compiled program's entry; tests put a program of their own here.
    std::function<void(zumcommands &)> programentry = [this](zumcommands &rt) {
        program.mainprogram(rt);
    };
    runcycle cycle;
    // The main window's keys; they write the key buffer that the program takes.
    mainkeys keys{library.keybuffer, keyboard};
    keys::heldkeyfeed keyfeed{keyboard.held};

    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
    std::unique_ptr<TForm3> form3;
    std::unique_ptr<TForm4> form4;
    std::unique_ptr<TForm5> form5;
    std::unique_ptr<TForm6> form6;
    std::unique_ptr<TAboutbox> aboutbox;

    // The voice part of OK in the sounds dialog, for the speech front to set: when a voice
    // enumerator exists, fillvoicelist, preparevoice, writevoicesettings and return true; without
    // one return false, and the dialog says that no voices are available. Unset: no enumerator.
    std::function<bool()> allowvoice;

    // The rest of the start after the main window (see startup); once only.
    void finishstart();
    bool started() const { return finished; }

    // Exit command: saves the memory image; idle it closes the main window, during a run it
    // ends the process at once.
    void exitsubmenuClick();
    // Use SAPI5 voice: switches between the system voice and the embedded engine.
    void usesapi5submenuClick();
    // Braille keyboard: a rising or falling pair of tones, then the switch is stored at once.
    void braillekeyboarditemClick();

  private:
    bool voiceitembeforerun = false;
    bool finished = false;
    void createmainwindow(const QString &exepath);
    void readstartsettings();
    void createwindows();
    void setmenus(bool enabled);
    bool closemainwindow();
    void saveramreporting();
    void endduringrun();
    void releasesound();
    void loadsoundfile();
    void loadkeytables();
    void createsoundsdialog();
    void createvoicedialog();
    void createreview();
    void preparespeech();
};
