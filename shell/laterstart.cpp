#include "shell/laterstart.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

bool isinput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::InputMethod:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

} // namespace

// The fallback is long enough for any window manager to map and expose the window, and short
// enough that a window started hidden is ready soon after.
laterstart::laterstart(QWidget *window, std::function<void()> rest, int fallbackms)
    : window(window), rest(std::move(rest)) {
    QCoreApplication::instance()->installEventFilter(this);
    fallback.setSingleShot(true);
    fallback.callOnTimeout([this] { runnow(); });
    fallback.start(fallbackms);
}

laterstart::~laterstart() {
    QCoreApplication::instance()->removeEventFilter(this);
}

void laterstart::runnow() {
    if (started)
        return;
    started = true;
    fallback.stop();
    QCoreApplication::instance()->removeEventFilter(this);
    rest();
}

bool laterstart::eventFilter(QObject *watched, QEvent *event) {
    if (started)
        return false;
    if (isinput(event->type())) {
        runnow();
        return false;
    }
    // Queued behind the expose, so the window's first frame is drawn and sent before the rest.
    if (event->type() == QEvent::Expose && window->windowHandle() &&
        watched == window->windowHandle() && window->windowHandle()->isExposed())
        QMetaObject::invokeMethod(this, &laterstart::runnow, Qt::QueuedConnection);
    return false;
}
