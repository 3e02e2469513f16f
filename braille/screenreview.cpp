#include "braille/screenreview.h"

#include "braille/wordat.h"
#include "platform/codepage/cp1250.h"
#include "platform/keys/virtualkeys.h"
#include "shell/language.h"
#include "shell/reported.h"
#include "speech/spokencaption.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>
#include <charconv>
#include <memory>

using namespace keys;

namespace {

constexpr int closetext = 17, titletext = 26, emptylinetext = 29, endtext = 30, linetext = 31,
              columntext = 32;
constexpr int vkf2 = 113;

std::string number(int n) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    return std::string(digits, end);
}

} // namespace

TForm6::TForm6(const language &lang, QWidget *parent) : QDialog(parent), lang(lang) {
    setWindowTitle(codepage::fromcp1250(lang.text(titletext)));
    virtualscrmemo = new QPlainTextEdit(this);
    virtualscrmemo->setReadOnly(true);
    // The caret moves and selects by keyboard as in any text, though nothing can be typed.
    virtualscrmemo->setTextInteractionFlags(Qt::TextSelectableByKeyboard |
                                            Qt::TextSelectableByMouse);
    // Rows of 80 characters stay one line each: the line numbers are the screen's rows.
    virtualscrmemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    virtualscrmemo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    virtualscrmemo->setAccessibleName(spokencaption(windowTitle()));
    closebitbtn = new QPushButton(codepage::fromcp1250(lang.text(closetext)), this);
    closebitbtn->setAccessibleName(spokencaption(closebitbtn->text()));
    closebitbtn->setDefault(true);
    // Tab does not leave the text; Escape, Enter and the button's letter close the review.
    closebitbtn->setFocusPolicy(Qt::ClickFocus);
    connect(closebitbtn, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(virtualscrmemo);
    layout->addWidget(closebitbtn, 0, Qt::AlignRight);
    const QFontMetrics metrics(virtualscrmemo->font());
    virtualscrmemo->setMinimumSize(metrics.horizontalAdvance(QLatin1Char('M')) * 82,
                                   metrics.lineSpacing() * 26);
    virtualscrmemo->installEventFilter(this);
}

void TForm6::tones() {
    reported([this] { w.playnotes({300, 450}, 100, 5); });
}

void TForm6::showreview() {
    // One review at a time: a key that asks for it again while it opens (its tones wait in
    // the message loop), while it is open or while it closes changes nothing.
    if (active || w.forbidden())
        return;
    active = true;
    const std::unique_ptr<bool, void (*)(bool *)> done(&active, [](bool *a) { *a = false; });
    w.emptykeybuffer();
    QString text;
    for (const std::string &row : w.rows()) {
        QString shown = codepage::fromcp1250(row);
        // A control character in a row must not break it: the line numbers are the rows'.
        for (QChar &c : shown)
            if (c.unicode() < 32)
                c = QLatin1Char(' ');
        text += shown + QLatin1Char('\n');
    }
    virtualscrmemo->setPlainText(text);
    virtualscrmemo->moveCursor(QTextCursor::Start);
    virtualscrmemo->setFocus();
    tones();
    reported([this] { w.sayasync(lang.text(titletext)); });
    exec();
    tones();
    reported([this] { w.say(lang.text(endtext)); });
}

QString TForm6::line(int number) const {
    const QTextBlock block = virtualscrmemo->document()->findBlockByNumber(number);
    return block.isValid() ? block.text() : QString();
}

int TForm6::caretline() const {
    return virtualscrmemo->textCursor().blockNumber();
}

int TForm6::caretcolumn() const {
    return virtualscrmemo->textCursor().positionInBlock();
}

int TForm6::caretposition() const {
    int position = caretcolumn();
    for (int l = 0; l < caretline(); ++l)
        position += int(line(l).size()) + 2;
    return position;
}

std::string TForm6::characteraftercaret() const {
    const QString text = line(caretline());
    const int column = caretcolumn();
    if (column < text.size())
        return codepage::tocp1250(QString(text[column]));
    return caretline() < linecount ? std::string("\r") : std::string();
}

void TForm6::keydown(int vk) {
    if (w.engineready()) {
        w.stopspeech();
        if (vk == vkf2)
            w.say(lang.text(linetext) + " " + number(caretline() + 1) + ", " +
                  lang.text(columntext) + " " + number(caretcolumn() + 1));
    }
}

void TForm6::keyup(int vk, bool ctrl) {
    bool edgeclick = false;
    const auto edge = [&](bool atedge) {
        if (!atedge)
            reviewedge = false;
        else if (!reviewedge)
            reviewedge = true;
        else
            edgeclick = true;
    };
    switch (vk) {
    case vkup:
    case vkdown: {
        const int l = caretline();
        edge(l == 0 || l >= linecount);
        const QString text = line(l);
        const std::string said =
            text.isEmpty() ? lang.text(emptylinetext) : codepage::tocp1250(text);
        if (edgeclick)
            w.click(16);
        w.say(said);
        break;
    }
    case vkleft:
    case vkright:
    case vkhome:
    case vkend: {
        const int position = caretposition();
        edge(position == 0 || caretline() >= linecount);
        std::string said;
        const bool word = ctrl && (vk == vkleft || vk == vkright);
        if (word)
            said = codepage::tocp1250(wordat(line(caretline()), caretcolumn()));
        else if (!ctrl)
            said = characteraftercaret();
        if (edgeclick)
            w.click(16);
        if (word)
            w.say(said);
        else
            w.echokey(said);
        break;
    }
    default:
        break;
    }
}

bool TForm6::eventFilter(QObject *watched, QEvent *event) {
    if (watched == virtualscrmemo && event->type() == QEvent::KeyPress) {
        const auto &key = static_cast<const QKeyEvent &>(*event);
        const int vk = keys::virtualkey(key.key(), key.modifiers());
        reported([&] { keydown(vk); });
        if (vk == vkescape) {
            reject();
            return true;
        }
    } else if (watched == virtualscrmemo && event->type() == QEvent::KeyRelease) {
        const auto &key = static_cast<const QKeyEvent &>(*event);
        if (!key.isAutoRepeat() && w.engineready())
            reported([&] {
                keyup(keys::virtualkey(key.key(), key.modifiers()),
                      key.modifiers() & Qt::ControlModifier);
            });
    }
    return QDialog::eventFilter(watched, event);
}
