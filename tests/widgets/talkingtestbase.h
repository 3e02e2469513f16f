#pragma once

#include "apptestbase.h"
#include "braille/inputdialog.h"
#include "braille/screenreview.h"
#include "speech/speechplatform.h"
#include "tests/unit/speech/fakeengines.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

// The application speaking through the fake embedded engine, its clicks, beeps and tones
// recorded in the engine's journal beside what is spoken (and still played), so a test reads
// one ordered list of what the user hears.
class talkingtest : public apptest {
  protected:
    void SetUp() override {
        apptest::SetUp();
        saved = speechplatform::get();
        speechplatform::set(
            {[this] {
                 return std::make_unique<fakespeech::enumerator>(
                     log, std::vector<std::string>{"Jakub"}, fakespeech::ranges{}, speakms);
             },
             [this](audio::pcmstream *) { return std::make_unique<fakespeech::voice>(log, 1); },
             {}});
    }
    void TearDown() override {
        apptest::TearDown();
        speechplatform::set(saved);
    }

    application &startrecording() {
        application &a = start();
        auto &talk = a.form2->talk;
        talk.click = [this, click = talk.click](double n) {
            log.calls.push_back("click " + std::to_string(int(n)));
            click(n);
        };
        talk.beep = [this, beep = talk.beep] {
            log.calls.push_back("beep");
            beep();
        };
        auto &w = a.form6->w;
        w.click = [this, click = w.click](double n) {
            log.calls.push_back("click " + std::to_string(int(n)));
            click(n);
        };
        w.playnotes = [this, play = w.playnotes](const std::vector<double> &notes, double ms,
                                                 double octave) {
            std::string call = "notes";
            for (double n : notes)
                call += " " + std::to_string(int(n));
            log.calls.push_back(call + " octave " + std::to_string(int(octave)) + " " +
                                std::to_string(int(ms)) + " ms");
            play(notes, ms, octave);
        };
        a.speech.tone = [this, tone = a.speech.tone](double note, double ms, double octave) {
            log.calls.push_back("tone");
            tone(note, ms, octave);
        };
        return a;
    }

    // What was heard since the journal was last cleared: spoken texts (Windows-1250) and sounds.
    std::vector<std::string> heard() const {
        std::vector<std::string> out;
        for (const std::string &c : log.calls) {
            if (c.rfind("TextData ", 0) == 0)
                out.push_back(c.substr(9));
            else if (c.rfind("click", 0) == 0 || c == "beep" || c.rfind("notes", 0) == 0 ||
                     c == "tone")
                out.push_back(c);
        }
        return out;
    }

  public:
    // The key-echo name of a character.
    std::string name(char c) const {
        for (const echokeytype &e : app->speech.echokeys)
            if (e.code == c)
                return e.text;
        return {};
    }
    std::string text(int offset) const { return app->lang.text(offset); }

  protected:
    speechplatform::factories saved;
    fakespeech::journal log;
    // How long the embedded voice speaks each text; set before start.
    int speakms = 1;
};

// Runs steps against the modal dialog of type D once it is shown; unlike whenmodal it waits for
// a dialog that plays its tones before it shows itself.
template <class D> void whenshown(std::function<void(D &)> steps, int tries = 500) {
    QTimer::singleShot(10, [steps, tries] {
        auto *dialog = qobject_cast<D *>(QApplication::activeModalWidget());
        if (!dialog && tries > 0)
            return whenshown<D>(steps, tries - 1);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        QApplication::setActiveWindow(dialog);
        steps(*dialog);
    });
}

// One real key event.
struct talkkey {
    enum { click, press, release } what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    // The text the platform reports, where QTest would guess it wrong (it types "a" for Shift+A).
    const char *text = nullptr;
};

inline void sendkey(QWidget *w, const talkkey &k) {
    switch (k.what) {
    case talkkey::click:
        if (k.text)
            QTest::sendKeyEvent(QTest::Click, w, k.key, QString::fromUtf8(k.text), k.modifiers);
        else
            QTest::keyClick(w, k.key, k.modifiers);
        break;
    case talkkey::press:
        QTest::keyPress(w, k.key, k.modifiers);
        break;
    case talkkey::release:
        QTest::keyRelease(w, k.key, k.modifiers);
        break;
    }
}
