#pragma once

#include "runtime/screen.h"

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;
class language;

// The screen review: a read-only copy of the 24 screen rows, taken when it opens, in which the
// text area's own caret movement reads the screen line by line, character by character and word
// by word; F2 tells where the caret is. Tones and "Screen" open it, tones and "end of screen"
// close it; the program waits underneath. Positions count each row's line break (carriage
// return, line feed) as two characters, as the row texts the review is made of hold them.
class TForm6 : public QDialog {
    Q_OBJECT
  public:
    // What the review reads, says and sounds with; texts are Windows-1250.
    struct wiring {
        // The memory byte that forbids the review is set.
        std::function<bool()> forbidden;
        std::function<void()> emptykeybuffer;
        std::function<screen::rows()> rows;
        std::function<bool()> engineready;
        std::function<void(const std::vector<double> &notes, double duration, double octave)>
            playnotes;
        std::function<void()> stopspeech;
        std::function<void(const std::string &)> say;
        std::function<void(const std::string &)> sayasync;
        std::function<void(const std::string &)> echokey;
        std::function<void(double number)> click;
    };

    TForm6(const language &lang, QWidget *parent = nullptr);

    // Opens the review and returns when it has been closed.
    void showreview();

    QPlainTextEdit *virtualscrmemo;
    QPushButton *closebitbtn;
    wiring w;
    // The previous navigation key left the caret at an edge; kept from one opening to the next.
    bool reviewedge = false;

    static constexpr int linecount = 24;

    // The handlers, given Windows virtual-key codes.
    void keydown(int vk);
    void keyup(int vk, bool ctrl);

    // The caret's line (0 to 24) and its column in that line.
    int caretline() const;
    int caretcolumn() const;
    // The caret as a position in the whole text, line breaks counting two.
    int caretposition() const;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    // The text of a line, without its line break; line 24 is empty.
    QString line(int number) const;
    // The character after the caret as it is announced: a carriage return at a line's end,
    // nothing at the end of the text.
    std::string characteraftercaret() const;
    QString textfromcaret() const;
    void tones();

    const language &lang;
    // From the first opening tone to the last word of the closing.
    bool active = false;
};
