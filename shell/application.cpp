#include "shell/application.h"

#include "braille/inputdialog.h"
#include "braille/screenreview.h"
#include "braille/tableload.h"
#include "platform/a11y/screenreader.h"
#include "platform/codepage/cp1250.h"
#include "platform/files/atomicreplace.h"
#include "platform/loop/loop.h"
#include "platform/places/datafiles.h"
#include "platform/places/places.h"
#include "platform/tts5/tts5.h"
#include "shell/aboutbox.h"
#include "shell/environmentdialog.h"
#include "shell/mainwindow.h"
#include "shell/messagebox.h"
#include "shell/quietscreen.h"
#include "shell/reported.h"
#include "shell/soundsdialog.h"
#include "speech/voicedialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>

application::application(const QString &exepath, char decimalseparator,
                         const std::string &settingsfile, startup how)
    : ini(settingsfile.empty() ? settingspath(exepath) : settingsfile), lang(ini),
      sounds(wavesonceopen),
      usersettings(ini, settingvalues{speech.flags.voiceallowed, sounds.zumirasounds,
                                      sounds.sndvolume, keyboard.braillemode}),
      print(
          scr, [this](const std::string &text) { speech.say(text); },
          [](int milliseconds) { loop::sleepholdinginput(milliseconds); }, decimalseparator),
      library(scr, print, memory, sounds),
      cycle(runcycle::hooks{
          [this](bool enabled) { setmenus(enabled); },
          [this] { preparespeech(); },
          [this] { library.resetrun(); },
          [this] { programentry(library); },
          [this] { print.printstr(lang.text(25), 0); },
          [](const std::exception &error) { messagebox::showerror(error); },
      }) {
    // A save killed half-way leaves its temporary file; the files themselves are whole.
    files::removestaletemps(ini.path());
    files::removestaletemps(memory.path());
    // A settings file that cannot be read or written is told once; the program goes on.
    ini.onfault = [this](const usertext::message &text) {
        messagebox::showtext(QString::fromStdString(usertext::text(text, lang.languagebase)));
    };
    createmainwindow(exepath);
    // The files whose faults are told before the window appears. An unreadable memory image is
    // told and then left alone; the sound file still loads (read and checked now, on the device
    // once it opens); without a usable one the program ends.
    try {
        memory.loadram();
    } catch (const std::exception &e) {
        messagebox::showerror(e);
    }
    loadsoundfile();
    keys.h = mainkeys::hooks{
        // A key stops speech even when the engine fails to; the failure is told, the key still
        // reaches the program.
        [this] { reported([this] { speech.stopspeech(); }); },
        [this] {
            if (sounds.tonewait)
                sounds.endtonewait();
        },
        [this] {
            saveramreporting();
            endduringrun();
        },
        [this] { return cycle.runstarted; },
        [this] { form6->showreview(); },
    };
    form1->printmemo->installEventFilter(&keys);
    createwindows();
    if (how == startup::whole)
        finishstart();
}

void application::finishstart() {
    if (finished)
        return;
    finished = true;
    // Opened after the window shows: two connections to the sound server and the mixer's
    // set-up are the largest part of a start.
    device = std::make_unique<audio::sounddevice>();
    waves = std::make_unique<audio::devicewavelist>(*device);
    wavesonceopen.ondeviceopen();
    readstartsettings();
    // The voice list reads every voice file of the synthesiser. A failing step of it is told;
    // the dialog works all the same.
    reported([this] { form4->FormCreate(); });
}

void application::createwindows() {
    // Made before the main window shows, hidden: a screen reader then meets the program's
    // windows whole, as they stay.
    createreview();
    form2 = std::make_unique<TForm2>(lang, keyboard, form1.get());
    form2->talk = TForm2::talking{
        [this] { speech.stopspeech(); },
        [this](const std::string &text) { speech.say(text); },
        [this](const std::string &keytext) { speech.echokey(keytext); },
        [this](double number) { sounds.click(number, soundcommands::ending::started); },
        [this] { sounds.beep(soundcommands::ending::started); },
        [this] { form6->showreview(); },
    };
    form2->onexitprogram = [this] {
        saveramreporting();
        endduringrun();
    };
    form2->context = [this] {
        return screenarea::lastlines(scr.lines(), scr.scrcursor.getrow(), 3);
    };
    library.input.dialog = form2.get();
    library.input.catalogtext = [this](int offset) { return lang.text(offset); };
    form3 = std::make_unique<TForm3>(lang, form1.get());
    QObject::connect(form1->environmentsubmenu, &QAction::triggered,
                     [this] { reported([this] { form3->environmentsubmenuClick(); }); });
    createvoicedialog();
    createsoundsdialog();
    aboutbox = std::make_unique<TAboutbox>(lang, form1.get());
    QObject::connect(form1->aboutsubmenu, &QAction::triggered,
                     [this] { aboutbox->aboutsubmenuClick(); });
}

void application::createreview() {
    form6 = std::make_unique<TForm6>(lang, form1.get());
    form6->w = TForm6::wiring{
        [this] { return memory.peek(50730) == 1; },
        [this] { library.keybuffer.clear(); },
        [this] { return scr.lines(); },
        [this] { return speech.flags.engineready; },
        [this](const std::vector<double> &notes, double duration, double octave) {
            sounds.playnotes(notes, duration, octave);
        },
        [this] { speech.stopspeech(); },
        [this](const std::string &text) { speech.say(text); },
        [this](const std::string &text) { speech.sayasync(text); },
        [this](const std::string &keytext) { speech.echokey(keytext); },
        [this](double number) { sounds.click(number, soundcommands::ending::started); },
    };
}

void application::createvoicedialog() {
    speech.tone = [this](double note, double duration, double octave) {
        sounds.playnotes({note}, duration, octave);
    };
    allowvoice = [this] { return sapi4.turnvoiceon(); };
    // A failing step of the dialog's creation is told; the dialog exists all the same.
    form4 = std::make_unique<TForm4>(
        TForm4::context{lang, speech, sapi4, ini, [this] { return form1->windowTitle(); }},
        form1.get());
    QObject::connect(form1->Voicesubmenu, &QAction::triggered, [this] {
        reported([this] {
            profile::inifile::batch command(ini);
            form4->VoicesubmenuClick();
        });
    });
    QObject::connect(form1->usesapi5submenu, &QAction::triggered,
                     [this] { usesapi5submenuClick(); });
}

void application::usesapi5submenuClick() {
    // The item is checkable: the toolkit has already inverted the tick.
    const bool on = form1->usesapi5submenu->isChecked();
    speech.flags.usesapi5 = speech.flags.engineready = on;
    form1->Voicesubmenu->setEnabled(!on);
    ini.writeint("Voice", "SAPI5", on ? 1 : 0);
    if (on && speech.voice5)
        speech.voice5->prepare();
    try {
        sounds.playnotes({on ? 400.0 : 600.0}, 50, 3);
        sounds.playnotes({on ? 600.0 : 400.0}, 50, 3);
    } catch (const std::exception &e) {
        messagebox::showerror(e);
    }
}

void application::preparespeech() {
    if (form1->usesapi5submenu->isChecked() || !speech.flags.voiceallowed)
        return;
    profile::inifile::batch command(ini);
    sapi4.readvoicesettings();
    if (!speech.flags.engineready) {
        sapi4.preparevoice();
        sapi4.writevoicesettings();
        sapi4.readvoicesettings();
    }
}

void application::createsoundsdialog() {
    form5 = std::make_unique<TForm5>(
        lang,
        TForm5::wiring{speech.flags.voiceallowed, sounds, allowvoice,
                       [this](bool enabled) { form1->Voicesubmenu->setEnabled(enabled); },
                       [this] { usersettings.writesettings(); }},
        form1.get());
    QObject::connect(form1->soundssubmenu, &QAction::triggered, [this] {
        reported([this] {
            // OK stores the voice's settings and the sounds' in one replacement of the file.
            profile::inifile::batch command(ini);
            form5->soundssubmenuClick();
        });
    });
}

application::~application() {
    messagebox::uselanguage(nullptr);
}

std::string application::settingspath(const QString &exepath) {
    return places::besideexecutable(exepath.toStdString());
}

QString application::title(const QString &exepath, const language &lang) {
    // The name up to its first "." (vlak.exe and vlak both give vlak). Dots in folder names do
    // not count: they are common here and would leave a title without the program's name.
    QString base = QFileInfo(exepath).fileName();
    const int dot = base.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        base.truncate(dot);
    return base + QStringLiteral(" - ") + codepage::fromcp1250(lang.text(1));
}

void application::createmainwindow(const QString &exepath) {
    lang.readlanguage();
    messagebox::uselanguage(&lang);
    form1 = std::make_unique<TForm1>(lang, title(exepath, lang));
    scr.onchange = [this] {
        form1->showscreen(scr.lines(), scr.scrolled(), scr.scrcursor.getrow(),
                          scr.scrcursor.getcolumn());
    };
    scr.onchange();
    keepscreenquietwhile(form1->printmemo, [this] { return speech.voiced(); });
    form1->onclose = [this] { return closemainwindow(); };
    QObject::connect(form1->Startsubmenu, &QAction::triggered,
                     [this] { cycle.StartsubmenuClick(); });
    QObject::connect(form1->exitsubmenu, &QAction::triggered, [this] { exitsubmenuClick(); });
    QObject::connect(form1->braillekeyboarditem, &QAction::triggered,
                     [this] { braillekeyboarditemClick(); });
}

void application::readstartsettings() {
    // A failing step stops the remaining ones; the window goes on with what was created.
    try {
        speech.flags = speechflags{};
        sounds.zumirasounds = true;
        sounds.sndvolume = 0;
        keyboard.braillemode = false;
        sapi4.initspeech(*device);
        form1->usesapi5submenu->setVisible(true);
        const bool sapi5 = usersettings.readsettings([this] { return sapi4.enumeratorpresent(); },
                                                     a11y::screenreaderprobe());
        form1->usesapi5submenu->setChecked(sapi5);
        form1->braillekeyboarditem->setChecked(keyboard.braillemode);
        speech.flags.usesapi5 = speech.flags.engineready = sapi5;
        form1->Voicesubmenu->setEnabled(speech.flags.voiceallowed && !sapi5);
    } catch (const std::exception &e) {
        messagebox::showerror(e);
    }
    loadkeytables();
}

void application::loadkeytables() {
    // Each file is told on its own; a faulty braille table does not cost the key names, and
    // the program plays on with the ordinary keyboard either way.
    const auto report = [this](const std::function<void()> &load) {
        try {
            load();
        } catch (const tablemissing &e) {
            messagebox::show(lang.text(42) + " " + e.what());
        } catch (const std::exception &e) {
            messagebox::showerror(e); // in the interface language, with the file and the line
        }
    };
    report([this] { loadbrailletablefile(places::datafile("czech.ebt"), keyboard.table); });
    keyboard.table.currentprefix.clear();
    // A stored language the catalog lacks has no name: its keys are named as the first
    // start's language names them.
    const std::string language = lang.text(24).empty() ? "czech" : lang.text(24);
    report([&] { loadechotablefile(places::datafile(language + ".eky"), speech.echokeys); });
}

void application::braillekeyboarditemClick() {
    // The item is checkable: the toolkit has already inverted the tick.
    const bool on = form1->braillekeyboarditem->isChecked();
    try {
        sounds.playnotes({on ? 400.0 : 600.0}, 50, 3);
        sounds.playnotes({on ? 600.0 : 400.0}, 50, 3);
        keyboard.braillemode = form1->braillekeyboarditem->isChecked();
        usersettings.writesettings();
    } catch (const std::exception &e) {
        messagebox::showtext(QString::fromStdString(e.what()));
    }
}

void application::loadsoundfile() {
    const soundcommands::loadresult result = sounds.loadsounds(places::datafile("sounds.dat"));
    if (result.outcome == soundcommands::loadresult::loaded)
        return;
    if (result.outcome == soundcommands::loadresult::missing)
        messagebox::show(lang.text(42) + " sounds.dat");
    else
        messagebox::showtext(
            QString::fromStdString(usertext::text(result.message, lang.lookupbase())));
    processend::endprocess(1);
}

void application::setmenus(bool enabled) {
    // The Voice item is enabled after a run only if it was before: start-up, the sounds dialog
    // and the system voice's toggle decide it, and none of them can run during a run.
    if (!enabled)
        voiceitembeforerun = form1->Voicesubmenu->isEnabled();
    for (QAction *item : {form1->Startsubmenu, form1->soundssubmenu, form1->environmentsubmenu,
                          form1->usesapi5submenu})
        item->setEnabled(enabled);
    form1->Voicesubmenu->setEnabled(enabled && voiceitembeforerun);
    form1->helpmenu->menuAction()->setEnabled(enabled);
}

void application::saveramreporting() {
    try {
        memory.saveram();
    } catch (const std::exception &e) {
        messagebox::showerror(e);
    }
}

void application::releasesound() {
    // Errors while letting go of the device do not matter any more: the process is ending.
    try {
        // The speech stream plays on the device: it goes first, with the voices that use it.
        form4.reset();
        sapi4.shutdown();
        waves.reset();
        device.reset();
    } catch (...) {
    }
}

void application::endduringrun() {
    // The program is suspended inside a wait; it must not continue. A command suspended in its
    // closing words has made all its settings: they are stored before the end.
    ini.flush();
    releasesound();
    processend::endprocess(0);
}

void application::exitsubmenuClick() {
    if (!cycle.running()) {
        form1->close(); // the close steps save the memory image
        return;
    }
    saveramreporting();
    endduringrun();
}

bool application::closemainwindow() {
    saveramreporting();
    if (cycle.running())
        endduringrun();
    return true;
}
