/*
 * Builds the About dialog from catalog texts converted from code page 1250. The icon, name and
 * version sit in a sunken panel with a fixed description line, and OK accepts the dialog.
 * aboutsubmenuClick puts focus on OK and runs the dialog modally; showEvent centres it once it has
 * its size.
 */
#include "shell/aboutbox.h"

#include "platform/codepage/cp1250.h"
#include "shell/language.h"
#include "shell/programicon.h"
#include "speech/spokencaption.h"

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Offsets of the captions in the language catalog.
constexpr int producttext = 1, oktext = 7, titletext = 36, versiontext = 37;

QString caption(const language &lang, int offset) {
    return codepage::fromcp1250(lang.text(offset));
}

} // namespace

TAboutbox::TAboutbox(const language &lang, QWidget *parent) : QDialog(parent) {
    setWindowTitle(caption(lang, titletext));
    auto *Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ProgramIcon = new QLabel(Panel1);
    // The icon is drawn at 64 by 64 and shown in a label of that fixed size.
    ProgramIcon->setPixmap(programicon().pixmap(64, 64));
    ProgramIcon->setFixedSize(64, 64);
    ProgramIcon->setScaledContents(true);
    ProductName = new QLabel(caption(lang, producttext), Panel1);
    Version = new QLabel(caption(lang, versiontext) + QStringLiteral(" 1.7"), Panel1);
    Description = new QLabel(
        QStringLiteral("Hovoriaca hra o ceste vlakom, aj pre Braillovu klávesnicu."), Panel1);
    // Left empty here; word wrap keeps any longer text inside the panel's width.
    Comments = new QLabel(Panel1);
    Comments->setWordWrap(true);
    // A screen reader walking the box reads the same words it shows.
    for (QLabel *label : {ProductName, Version, Description}) {
        // Tab focus and keyboard selection let each of the three labels be reached and read on its
        // own.
        label->setFocusPolicy(Qt::TabFocus);
        label->setTextInteractionFlags(Qt::TextSelectableByKeyboard);
        label->setAccessibleName(label->text());
    }
    ProgramIcon->setAccessibleName(ProductName->text());

    auto *panel = new QGridLayout(Panel1);
    // The icon spans the name and version rows at the left; the description and comments span both
    // columns below.
    panel->addWidget(ProgramIcon, 0, 0, 2, 1, Qt::AlignTop | Qt::AlignLeft);
    panel->addWidget(ProductName, 0, 1);
    panel->addWidget(Version, 1, 1);
    panel->addWidget(Description, 2, 0, 1, 2);
    panel->addWidget(Comments, 3, 0, 1, 2);

    OKButton = new QPushButton(caption(lang, oktext), this);
    OKButton->setAccessibleName(spokencaption(OKButton->text()));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);
    // The dialog takes its layout's preferred size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setWindowIcon(programicon());
}

void TAboutbox::aboutsubmenuClick() {
    // OK has the focus when the modal loop starts, so Enter closes the box at once.
    OKButton->setFocus();
    exec();
}

void TAboutbox::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // The dialog's own screen, or the primary one when it has none. This runs after the base
    // showEvent so that rect holds the final size.
    if (const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}
