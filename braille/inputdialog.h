#pragma once

#include "runtime/numericinput.h"

#include <QDialog>
#include <functional>
#include <string>

class QLineEdit;
class QPushButton;
class language;
struct keyboardstate;

// The input dialog in which INPUT's line is typed: OK (also Enter) confirms the line; the close
// box cancels it; Escape does not, so a stray Escape never skips a question; the exit button
// saves the memory image and ends the program.
//
// It talks: every key is announced as it goes down, the arrows read the character or the word
// reached, Alt+Up reads the line, the ends of the text click and beep, and a control that gets
// the focus is named. With the braille keyboard on, the line is typed as chords of the dot keys.
class TForm2 : public QDialog, public inputdialogport {
    Q_OBJECT
  public:
    // What the dialog says and sounds with; texts are Windows-1250.
    struct talking {
        std::function<void()> stopspeech;
        std::function<void(const std::string &)> say;
        std::function<void(const std::string &)> echokey;
        std::function<void(double number)> click;
        std::function<void()> beep;
        // Opens the screen review over the dialog and returns when it closes.
        std::function<void()> showreview;
    };

    TForm2(const language &lang, keyboardstate &keyboard, QWidget *parent = nullptr);

    std::optional<std::string> readline() override;

    QLineEdit *inputedit;
    QPushButton *Enterbitbtn, *exitprogrambtn;

    // Saves the memory image (telling a failure) and ends the process; it does not return.
    std::function<void()> onexitprogram;
    // The last lines printed before the dialog opens, the question among them. They become the
    // dialog's description, so a screen reader reads the question with the dialog, while the
    // dialog keeps the main window's screen out of reach.
    std::function<QString()> context;
    talking talk;

    // The prefix in force after the last chord typed here; every chord starts from it, across
    // openings, until the space chord ends it or a capital letter uses up "#cap".
    std::string savedprefix;
    // The translation of the chord being typed.
    std::string chordtext;
    // The edit box has had the focus since the dialog opened: its first focus is silent.
    bool inputentered = false;
    // The previous arrow left the caret at an end of the text.
    bool inputedge = false;

    // What a key-down says and sounds, worked out before the box acts on the key, so that
    // Backspace and Delete name the character they are about to remove.
    struct keyannouncement {
        bool click = false; // click 2, started at once
        enum { nothing, echo, say, beep } then = nothing;
        std::string text; // Windows-1250
    };
    // What a braille key press does: the chord's preview, and whether the character is
    // swallowed instead of reaching the box.
    struct chordpress {
        bool swallowed = false;
        std::string preview;
    };

    // The handlers, given Windows virtual-key codes; keychars is what the key types
    // (Windows-1250).
    keyannouncement keydownannouncement(int vk, bool alt, const std::string &keychars) const;
    chordpress keypress(const QString &text);
    void keyup(int vk, bool ctrl);

    void done(int result) override;

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    // A key-down in the box, handled whole: announced, acted on by the box, spoken.
    void boxkeydown(QKeyEvent &key);
    // Delivers the key to the box as the toolkit would, and on to the dialog when the box
    // leaves it (Enter presses OK).
    void boxacts(QKeyEvent &key);
    void announce(const keyannouncement &said);
    void editfocused();
    void buttonfocused(QPushButton *button);
    void arrowup(int vk, bool ctrl);
    void insertchord();
    // The caret as a count of characters before it; with a selection, its start.
    int caret() const;
    // The character at position, as it is announced; empty past the end.
    std::string characterat(int position) const;
    std::string wordat(int position) const;
    std::string lineorempty() const;

    const language &lang;
    keyboardstate &keyboard;
};
