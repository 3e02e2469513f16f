/*
 * Builds the input dialog from the language's captions, wires its buttons and reads one line per
 * opening. The edit box and both buttons route their events through the dialog's filter. OK
 * accepts, and the exit button calls onexitprogram when it is set. readline takes its description
 * from context, clears and focuses the box, and runs the dialog modally. It returns the text in
 * Windows-1250, or nothing when the dialog is not accepted. Every close resets the first-focus
 * flag and the prefix in force.
 */
#include "braille/inputdialog.h"

#include "braille/keyboardstate.h"
#include "platform/codepage/cp1250.h"
#include "shell/language.h"
#include "shell/reported.h"
#include "speech/spokencaption.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Offsets of the captions within the language's texts.
constexpr int titletext = 23, oktext = 7, exittext = 45;

QString caption(const language &lang, int offset) {
    return codepage::fromcp1250(lang.text(offset));
}

} // namespace

TForm2::TForm2(const language &lang, keyboardstate &keyboard, QWidget *parent)
    : QDialog(parent), lang(lang), keyboard(keyboard) {
    setWindowTitle(caption(lang, titletext));
    inputedit = new QLineEdit(this);
    inputedit->setAccessibleName(windowTitle());
    Enterbitbtn = new QPushButton(caption(lang, oktext), this);
    exitprogrambtn = new QPushButton(caption(lang, exittext), this);
    // A screen reader names the buttons with the words the dialog says for them.
    Enterbitbtn->setAccessibleName(spokencaption(Enterbitbtn->text()));
    exitprogrambtn->setAccessibleName(spokencaption(exitprogrambtn->text()));
    // The filters let the dialog speak on focus changes and take keys in the box before the box
    // does.
    inputedit->installEventFilter(this);
    Enterbitbtn->installEventFilter(this);
    exitprogrambtn->installEventFilter(this);
    // Enter in the edit box presses OK; on a focused button it presses that button.
    Enterbitbtn->setDefault(true);
    Enterbitbtn->setAutoDefault(true);
    exitprogrambtn->setAutoDefault(true);
    connect(Enterbitbtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(exitprogrambtn, &QPushButton::clicked, this, [this] {
        if (onexitprogram)
            onexitprogram();
    });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Enterbitbtn);
    buttons->addWidget(exitprogrambtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(inputedit);
    layout->addLayout(buttons);
    setTabOrder(inputedit, Enterbitbtn);
    setTabOrder(Enterbitbtn, exitprogrambtn);
}

std::optional<std::string> TForm2::readline() {
    const QString question = context ? context() : QString();
    setAccessibleDescription(question);
    inputedit->setAccessibleDescription(question);
    inputedit->clear();
    inputedit->setFocus();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return codepage::tocp1250(inputedit->text());
}

void TForm2::done(int result) {
    // Cleared so that the first focus on the next opening is silent again.
    inputentered = false;
    keyboard.table.currentprefix.clear();
    QDialog::done(result);
}

void TForm2::keyPressEvent(QKeyEvent *event) {
    // Escape is accepted and dropped, so the default handling never rejects the dialog on it.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
