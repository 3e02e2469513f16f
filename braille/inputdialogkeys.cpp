// The input dialog's talking handlers: focus, key-down, braille chords and the arrows' key-up.

#include "braille/inputdialog.h"
#include "braille/keyboardstate.h"
#include "braille/wordat.h"
#include "platform/codepage/cp1250.h"
#include "shell/language.h"
#include "shell/reported.h"
#include "speech/spokencaption.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace keys;

namespace {

constexpr int emptylinetext = 29;
// The key that types "/" on a US layout asks the platform for nothing.
constexpr int vkslash = 191;

} // namespace

int TForm2::caret() const {
    return inputedit->hasSelectedText() ? inputedit->selectionStart() : inputedit->cursorPosition();
}

std::string TForm2::characterat(int position) const {
    const QString text = inputedit->text();
    if (position < 0 || position >= text.size())
        return {};
    return codepage::tocp1250(QString(text[position]));
}

std::string TForm2::wordat(int position) const {
    return codepage::tocp1250(::wordat(inputedit->text(), position));
}

std::string TForm2::lineorempty() const {
    const QString text = inputedit->text();
    return text.isEmpty() ? lang.text(emptylinetext) : codepage::tocp1250(text);
}

void TForm2::editfocused() {
    keyboard.table.currentprefix.clear();
    if (!inputentered) {
        inputentered = true; // the dialog has just opened: the question is still being read
        return;
    }
    const std::string line = lineorempty();
    talk.stopspeech();
    talk.say(line);
}

void TForm2::buttonfocused(QPushButton *button) {
    inputentered = true;
    const std::string name = codepage::tocp1250(spokencaption(button->text()));
    talk.stopspeech();
    talk.say(name);
}

TForm2::keyannouncement TForm2::keydownannouncement(int vk, bool alt,
                                                    const std::string &keychars) const {
    const int at = caret();
    const int length = int(inputedit->text().size());
    switch (vk) {
    case vkback:
        if (at > 0)
            return {true, keyannouncement::echo, characterat(at - 1)};
        return {true, keyannouncement::beep, {}};
    case vkdelete:
        if (at < length)
            return {true, keyannouncement::echo, characterat(at)};
        return {true, keyannouncement::beep, {}};
    default:
        if (vk == vkup && alt)
            return {false, keyannouncement::say, lineorempty()};
        if (!keyboard.braillemode)
            return {false, keyannouncement::echo, keychars};
        return {};
    }
}

void TForm2::announce(const keyannouncement &said) {
    switch (said.then) {
    case keyannouncement::echo:
        talk.echokey(said.text);
        break;
    case keyannouncement::say:
        talk.say(said.text);
        break;
    case keyannouncement::beep:
        talk.beep();
        break;
    case keyannouncement::nothing:
        break;
    }
}

void TForm2::boxkeydown(QKeyEvent &key) {
    const int vk = keyboard.held.vkof(key);
    const bool alt = key.modifiers() & Qt::AltModifier;
    // Delete's DEL is no character; Alt combinations type none.
    const QString text = alt || key.text() == QStringLiteral("\x7f") ? QString() : key.text();
    const std::string keychars = vk == vkslash ? std::string() : codepage::tocp1250(text);
    const keyannouncement said = keydownannouncement(vk, alt, keychars);
    // A failing announcement is told; the box, the review and the exit still follow, so a
    // broken speech engine or sound file never keeps the player in the dialog.
    reported([&] {
        talk.stopspeech();
        if (said.click)
            talk.click(2);
    });
    // The box acts on the key before anything is spoken: speech waits turn the message loop,
    // and a key typed during the wait must land after this one, not before it. Tab is the
    // exception: its name is heard before the button it reaches names itself.
    const bool movesfocus = vk == vktab;
    if (movesfocus)
        reported([&] { announce(said); });
    const chordpress chord = keypress(text);
    if (!chord.swallowed)
        boxacts(key);
    key.accept();
    if (!movesfocus)
        reported([&] { announce(said); });
    if (!chord.preview.empty())
        reported([&] { talk.echokey(chord.preview); });
    if ((vk == vkup || vk == vkdown) && !alt)
        talk.showreview();
    if (vk == vkf4 && alt && onexitprogram)
        onexitprogram();
}

void TForm2::boxacts(QKeyEvent &key) {
    // Called directly rather than sent: the application's filters (the held keys, the screen
    // reader's key snooper) have seen this key already.
    key.accept();
    static_cast<QObject *>(inputedit)->event(&key);
    if (!key.isAccepted()) {
        key.accept();
        static_cast<QObject *>(this)->event(&key);
    }
}

TForm2::chordpress TForm2::keypress(const QString &text) {
    if (!keyboard.braillemode || text.isEmpty())
        return {};
    // Printable characters are the dot keys' own letters: they never reach the box. Control
    // characters (Backspace, Enter) go on to do their work.
    chordpress press;
    press.swallowed = text[0].unicode() >= 32;
    chordtext.clear();
    keyboard.dotpattern.clear();
    const QList<uint> characters = text.toUcs4();
    const std::string cell =
        characters.size() == 1 ? keyboardstate::cellpattern(characters[0]) : std::string();
    if (!cell.empty())
        keyboard.dotpattern = cell; // a braille display's key types the cell itself
    else
        keyboard.readchord();
    keyboard.table.currentprefix = savedprefix;
    chordtext = keyboard.table.dotstotext(keyboard.dotpattern);
    if (!chordtext.empty())
        press.preview = chordtext.substr(0, 1);
    return press;
}

void TForm2::insertchord() {
    keyboard.table.currentprefix = savedprefix;
    chordtext = keyboard.table.dotstotext(keyboard.dotpattern);
    savedprefix = keyboard.table.currentprefix;
    keyboard.dotpattern.clear();
    if (chordtext.empty())
        return;
    // In front of a selection, replacing nothing; the caret ends after the whole translation.
    const int at = caret();
    inputedit->deselect();
    inputedit->setCursorPosition(at);
    inputedit->insert(codepage::fromcp1250(chordtext));
    chordtext.clear();
}

void TForm2::keyup(int vk, bool ctrl) {
    if (keyboard.braillemode)
        insertchord();
    arrowup(vk, ctrl);
}

void TForm2::arrowup(int vk, bool ctrl) {
    const int at = caret();
    const int length = int(inputedit->text().size());
    switch (vk) {
    case vkleft: {
        // Nothing is said in an empty text: the word and the character are empty there.
        const std::string said = ctrl ? wordat(at) : characterat(at);
        bool edge = false;
        if (length == 0)
            inputedge = true;
        if (at > 0)
            inputedge = false;
        else if (!inputedge)
            inputedge = true;
        else
            edge = true;
        if (ctrl)
            talk.say(said);
        else
            talk.echokey(said);
        if (edge)
            talk.beep();
        break;
    }
    case vkright:
        if (at < length) {
            if (ctrl) {
                talk.say(wordat(at));
            } else {
                inputedge = false;
                talk.echokey(characterat(at));
            }
        } else if (!inputedge) {
            inputedge = true;
            talk.click(2);
        } else {
            talk.click(2);
            talk.beep();
        }
        break;
    case vkhome:
        talk.echokey(characterat(at));
        break;
    case vkend:
        talk.click(2);
        talk.beep();
        break;
    default:
        break;
    }
}

bool TForm2::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::FocusIn: {
        // The window becoming active again (after the review, a menu, another application)
        // moves no focus between the controls: nothing is said. The platforms differ in
        // whether showing the dialog gives the box its focus before or with the activation.
        const Qt::FocusReason reason = static_cast<const QFocusEvent &>(*event).reason();
        const bool activation =
            reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
        if (watched == inputedit && (!activation || !inputentered))
            reported([this] { editfocused(); });
        else if (auto *button = qobject_cast<QPushButton *>(watched); button && !activation)
            reported([this, button] { buttonfocused(button); });
        break;
    }
    case QEvent::KeyPress:
        if (watched != inputedit)
            break;
        boxkeydown(static_cast<QKeyEvent &>(*event));
        return true;
    case QEvent::KeyRelease: {
        const auto &key = static_cast<const QKeyEvent &>(*event);
        // X11 auto-repeat sends a release before every repeated press; the key is still down.
        if (watched != inputedit || key.isAutoRepeat())
            break;
        const int vk = keyboard.held.vkof(key);
        const bool ctrl = key.modifiers() & Qt::ControlModifier;
        reported([&] { keyup(vk, ctrl); });
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
