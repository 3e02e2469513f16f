#include "platform/a11y/screenreader.h"

#include "platform/loop/loop.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

namespace a11y {

bool screenreaderenabled(int timeoutms) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.a11y.Status") << QStringLiteral("ScreenReaderEnabled");
    // Not activated for this question: a desktop without the accessibility bus has no reader.
    get.setAutoStartService(false);
    // Waited for in the message loop against a deadline of our own: the toolkit's blocking
    // call waits on its bus thread without one, and a bus that never answers must cost no more
    // than the time given. The window is up by now: keys wait until the answer is in.
    QDBusPendingCallWatcher watcher(bus.asyncCall(get, timeoutms));
    loop::waituntilholdinginput([&] { return watcher.isFinished(); }, timeoutms);
    if (!watcher.isFinished() || watcher.isError())
        return false;
    const QDBusMessage reply = watcher.reply();
    if (reply.arguments().isEmpty())
        return false;
    const QVariant value = reply.arguments().constFirst().value<QDBusVariant>().variant();
    return value.typeId() == QMetaType::Bool && value.toBool();
}

std::function<bool()> &screenreaderprobe() {
    static std::function<bool()> probe = [] { return screenreaderenabled(); };
    return probe;
}

} // namespace a11y
