/*
 * Builds the voice dialog: a voice list, three sliders for pitch, speed and volume, and two
 * buttons. Each control is spoken as focus reaches it. The sapi4 helper from the context is
 * attached for the dialog's lifetime and receives list changes and slider values as inline tags.
 * All speech goes through the shared speech front. The voicedialogshown flag makes the opening
 * announcement speak once for each showing.
 */
#include "speech/voicedialog.h"
#include "speech/quietlist.h"

#include "platform/codepage/cp1250.h"
#include "platform/profile/inifile.h"
#include "platform/tts5/tts5.h"
#include "shell/dialogbuttons.h"
#include "shell/language.h"
#include "shell/messagebox.h"
#include "shell/reported.h"
#include "speech/sapi4voice.h"
#include "speech/speechfront.h"
#include "speech/speechplatform.h"
#include "speech/spokencaption.h"
#include "speech/voicelost.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <exception>

namespace {

// Each slider has eleven positions, 0 to 10, with a tick at each one, and starts disabled.
QSlider *newslider(QWidget *parent) {
    auto *s = new QSlider(Qt::Horizontal, parent);
    s->setRange(0, 10);
    s->setValue(0);
    s->setTickInterval(1);
    s->setTickPosition(QSlider::TicksBelow);
    s->setEnabled(false);
    return s;
}

} // namespace

TForm4::TForm4(context ctx, QWidget *parent) : QDialog(parent), c(std::move(ctx)) {
    voicelist = new quietlist(this);
    voicestatic = new QLabel(this);
    pitchtb = newslider(this);
    pitchstatic = new QLabel(this);
    speedtb = newslider(this);
    speedstatic = new QLabel(this);
    volumetb = newslider(this);
    volumestatic = new QLabel(this);
    vyberhlasbitbtn = new QPushButton(this);
    closebitbtn = new QPushButton(this);
    voicelist->setObjectName("voicelist");
    pitchtb->setObjectName("pitchtb");
    speedtb->setObjectName("speedtb");
    volumetb->setObjectName("volumetb");
    vyberhlasbitbtn->setObjectName("vyberhlasbitbtn");
    closebitbtn->setObjectName("closebitbtn");

    voicestatic->setBuddy(voicelist);
    pitchstatic->setBuddy(pitchtb);
    speedstatic->setBuddy(speedtb);
    volumestatic->setBuddy(volumetb);
    // The slider labels start disabled along with their sliders.
    for (QLabel *l : {pitchstatic, speedstatic, volumestatic})
        l->setEnabled(false);

    // The list at the left; the sliders under their labels at the right; the buttons below.
    auto *grid = new QGridLayout(this);
    grid->addWidget(voicestatic, 0, 0);
    // The list spans rows 1 to 6 of the first column, beside the three label and slider pairs.
    grid->addWidget(voicelist, 1, 0, 6, 1);
    grid->addWidget(pitchstatic, 0, 1);
    grid->addWidget(pitchtb, 1, 1);
    grid->addWidget(speedstatic, 2, 1);
    grid->addWidget(speedtb, 3, 1);
    grid->addWidget(volumestatic, 4, 1);
    grid->addWidget(volumetb, 5, 1);
    grid->addLayout(okcancelrow(this, vyberhlasbitbtn, closebitbtn), 7, 0, 1, 2);

    QWidget::setTabOrder(voicelist, pitchtb);
    QWidget::setTabOrder(pitchtb, speedtb);
    QWidget::setTabOrder(speedtb, volumetb);
    QWidget::setTabOrder(volumetb, vyberhlasbitbtn);
    QWidget::setTabOrder(vyberhlasbitbtn, closebitbtn);

    // The filter on every focusable control lets eventFilter announce each one as focus arrives.
    for (QWidget *w : std::initializer_list<QWidget *>{voicelist, pitchtb, speedtb, volumetb,
                                                       vyberhlasbitbtn, closebitbtn})
        w->installEventFilter(this);
    connect(voicelist, &QListWidget::currentRowChanged, this,
            [this] { reported([this] { c.sapi4.voicelistClick(); }); });
    // Each slider change becomes a tag with its value times the factor. Pitch at 3 sends
    // "\Pit=3\", and volume at 10 sends "\Vol=2560\".
    connect(pitchtb, &QSlider::valueChanged, this, [this](int v) { sliderChange("\\Pit=", v, 1); });
    connect(speedtb, &QSlider::valueChanged, this, [this](int v) { sliderChange("\\Spd=", v, 1); });
    connect(volumetb, &QSlider::valueChanged, this,
            [this](int v) { sliderChange("\\Vol=", v, 256); });

    // The helper is detached again in the destructor.
    c.sapi4.attach(this);
}

TForm4::~TForm4() {
    c.sapi4.attach(nullptr);
    // The voice5 member is destroyed after this body runs. The front's pointer is cleared only if
    // it still refers to this dialog's voice.
    if (c.speech.voice5 == voice5.get())
        c.speech.voice5 = nullptr;
}

void TForm4::FormCreate() {
    // The captions and the voice list do not depend on the system voice: the dialog is made
    // whole even when that voice fails to connect, and the failure is told afterwards.
    std::exception_ptr voicefailure;
    // A connection failure is held and rethrown only after the captions and the list are set.
    try {
        connectsystemvoice();
    } catch (...) {
        voicefailure = std::current_exception();
    }
    const auto text = [this](int offset) { return codepage::fromcp1250(c.lang.text(offset)); };
    setWindowTitle(text(11));
    voicestatic->setText(text(12));
    voicelist->setAccessibleName(spokencaption(text(12)));
    pitchstatic->setText(text(13));
    speedstatic->setText(text(14));
    volumestatic->setText(text(15));
    vyberhlasbitbtn->setText(text(16));
    closebitbtn->setText(text(17));
    // voiceallowed is read again from the file, with 1 as the default. The list is filled only
    // while voice is allowed.
    c.speech.flags.voiceallowed = c.ini.readint("voice", "voiceallowed", 1) != 0;
    if (c.speech.flags.voiceallowed)
        c.sapi4.fillvoicelist();
    if (voicefailure)
        std::rethrow_exception(voicefailure);
}

void TForm4::connectsystemvoice() {
    // The voice connects when its event interests are set; its events drive the waits. The
    // speech front gets it only once connected: a voice whose events never come would leave
    // every wait of say pending.
    std::unique_ptr<tts5::automationvoice> voice =
        speechplatform::createvoice(c.sapi4.audiodestination());
    // When no voice can be created, the speech front is left untouched.
    if (!voice)
        return;
    // If setting the interests fails, checkspeech throws and the local voice is destroyed before
    // the front ever sees it.
    checkspeech(voice->setEventInterests(tts5::sveallevents));
    voice5 = std::move(voice);
    tts5::setlostnotice(*voice5, [this] { return voicelostnotice(c.lang.languagebase); });
    connect(voice5.get(), &tts5::automationvoice::StartStream, this,
            [this] { c.speech.voice5StartStream(); });
    connect(voice5.get(), &tts5::automationvoice::EndStream, this,
            [this] { c.speech.voice5EndStream(); });
    // The voice is published only after both stream signals are connected, so every start and end
    // reaches the front.
    c.speech.voice5 = voice5.get();
    // It is reached only when chosen: a start with another voice never touches the speech
    // service.
    if (c.speech.flags.usesapi5)
        voice5->prepare();
}

bool TForm4::active() const {
    return isActiveWindow();
}

// The label's text without its '&' markers, converted to Windows-1250 for speaking.
std::string TForm4::caption(const QLabel *label) const {
    return codepage::tocp1250(spokencaption(label->text()));
}

void TForm4::say(const std::string &text) {
    c.speech.say(text);
}
void TForm4::sayqt(const QString &text) {
    c.speech.say(codepage::tocp1250(text));
}

void TForm4::changeEvent(QEvent *event) {
    QDialog::changeEvent(event);
    // Coming back from a message box or another window is not a new opening: the activation
    // speaks once between opening and closing.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible() &&
        !voicedialogshown)
        reported([this] { FormActivate(); });
}

// Speaks the title, then the list's label with the current item, or the label alone when no item
// is current. It then marks the dialog as announced.
void TForm4::FormActivate() {
    say(c.lang.text(11));
    const QListWidgetItem *item = voicelist->currentItem();
    say(caption(voicestatic) + " " + (item ? codepage::tocp1250(item->text()) : std::string()));
    voicedialogshown = true;
}

// Clearing the flag lets the next showing announce itself again.
void TForm4::done(int result) {
    voicedialogshown = false;
    QDialog::done(result);
}

// The base result is returned, so focus events go on to the controls.
bool TForm4::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == voicelist)
            reported([this] { voicelistEnter(); });
        else if (watched == pitchtb)
            reported([this] { sliderEnter(pitchstatic, pitchtb); });
        else if (watched == speedtb)
            reported([this] { sliderEnter(speedstatic, speedtb); });
        else if (watched == volumetb)
            reported([this] { sliderEnter(volumestatic, volumetb); });
        else if (watched == vyberhlasbitbtn || watched == closebitbtn)
            reported([this, watched] { buttonEnter(static_cast<QPushButton *>(watched)); });
    }
    return QDialog::eventFilter(watched, event);
}

void TForm4::voicelistEnter() {
    // Until the opening announcement has run, focus reaching the list says nothing, because
    // FormActivate already speaks the list and its item.
    if (!voicedialogshown)
        return;
    if (active())
        c.sapi4.cutoff();
    const QListWidgetItem *item = voicelist->currentItem();
    say(caption(voicestatic) + " " + (item ? codepage::tocp1250(item->text()) : std::string()));
}

void TForm4::sliderEnter(QLabel *label, QSlider *slider) {
    if (active())
        c.sapi4.cutoff();
    say(caption(label) + " " + std::to_string(slider->value()));
}

void TForm4::buttonEnter(QPushButton *button) {
    if (active())
        c.sapi4.cutoff();
    sayqt(spokencaption(button->text()));
}

// Position 7 on the speed slider injects "\Spd=7\", and says "7" only while the dialog is the
// active window.
void TForm4::sliderChange(const char *tag, int position, int factor) {
    reported([&] {
        c.sapi4.cutoff();
        c.sapi4.inject(tag + std::to_string(position * factor) + "\\");
        if (active())
            say(std::to_string(position));
    });
}

void TForm4::VoicesubmenuClick() {
    // When voice is not allowed, text 18 is shown and the dialog stays closed.
    if (!c.speech.flags.voiceallowed) {
        messagebox::show(c.lang.text(18));
        return;
    }
    // An engine that is not ready is prepared and its settings written first, so the read that
    // follows finds stored values.
    if (!c.speech.flags.engineready) {
        c.sapi4.preparevoice();
        c.sapi4.writevoicesettings();
    }
    c.sapi4.readvoicesettings();
    voicelist->setFocus();
    // Accepting writes the settings and reads them back, then speaks text 19. Closing any other
    // way speaks the main title, or an empty text when no title function is set.
    if (exec() == QDialog::Accepted) {
        c.sapi4.writevoicesettings();
        c.sapi4.readvoicesettings();
        say(c.lang.text(19));
    } else {
        sayqt(c.maintitle ? c.maintitle() : QString());
    }
}
