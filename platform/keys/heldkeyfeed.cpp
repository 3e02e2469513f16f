#include "platform/keys/heldkeyfeed.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

namespace keys {

heldkeyfeed::heldkeyfeed(heldkeys &held, QObject *parent) : QObject(parent), held(held) {
    QCoreApplication::instance()->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(&releases);
}

bool heldkeyfeed::eventFilter(QObject *watched, QEvent *event) {
    // A key event passes here once for the window and once for each widget it is offered to;
    // marking a key held or released again changes nothing.
    switch (event->type()) {
    case QEvent::KeyPress:
        held.press(static_cast<const QKeyEvent &>(*event));
        break;
    case QEvent::KeyRelease:
        held.release(static_cast<const QKeyEvent &>(*event));
        break;
    case QEvent::ApplicationStateChange:
        if (static_cast<const QApplicationStateChangeEvent &>(*event).applicationState() !=
            Qt::ApplicationActive)
            held.clear();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace keys
