#include "shell/quietscreen.h"

#include <QAccessible>
#include <QAccessibleEvent>

namespace {

const QObject *quietscreen = nullptr;
std::function<bool()> isvoiced;

bool textchange(QAccessible::Event type) {
    return type == QAccessible::TextInserted || type == QAccessible::TextRemoved ||
           type == QAccessible::TextUpdated;
}

void filterupdate(QAccessibleEvent *event) {
    if (quietscreen && event->object() == quietscreen && textchange(event->type()) && isvoiced &&
        isvoiced())
        return;
    // Every other event takes Qt's own way to the accessibility bus, which is taken only while
    // no handler is installed.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(filterupdate);
}

} // namespace

void keepscreenquietwhile(const QObject *screen, std::function<bool()> voiced) {
    quietscreen = screen;
    isvoiced = std::move(voiced);
    QAccessible::installUpdateHandler(filterupdate);
    // A screen that goes away takes its filter with it.
    QObject::connect(screen, &QObject::destroyed, [screen] {
        if (quietscreen == screen) {
            quietscreen = nullptr;
            isvoiced = nullptr;
            QAccessible::installUpdateHandler(nullptr);
        }
    });
}
