#include "platform/keys/blockedreleases.h"

#include <QGuiApplication>
#include <QWindow>
#include <xcb/xcb.h>

namespace keys {

namespace {

QWindow *windowwithid(xcb_window_t id) {
    for (QWindow *w : QGuiApplication::allWindows())
        if (w->handle() && w->winId() == WId(id))
            return w;
    return nullptr;
}

// The rule Qt follows for an application-modal dialog: every window is blocked but the dialog
// and the windows that belong to it.
bool blocked(QWindow *window) {
    QWindow *modal = QGuiApplication::modalWindow();
    if (!modal)
        return false;
    for (QWindow *w = window; w; w = w->transientParent() ? w->transientParent() : w->parent())
        if (w == modal)
            return false;
    return true;
}

} // namespace

bool blockedreleases::nativeEventFilter(const QByteArray &type, void *message, qintptr *) {
    if (type != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_KEY_RELEASE)
        return false;
    const auto *release = static_cast<const xcb_key_release_event_t *>(message);
    if (QWindow *target = windowwithid(release->event); target && blocked(target))
        held.releasescancode(release->detail);
    return false; // Qt goes on as usual; a release it does deliver changes nothing more
}

} // namespace keys
