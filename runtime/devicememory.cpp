#include "runtime/devicememory.h"

#include "runtime/runerror.h"

#include <QFile>
#include <QSaveFile>
#include <charconv>
#include <cmath>

void devicememory::loadram() {
    bytes.fill(0);
    unreadable = false;
    QFile file(QString::fromStdString(filepath));
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        unreadable = true;
        throw runerror(
            {usertext::id::memoryunreadable, {filepath, file.errorString().toStdString()}});
    }
    const qint64 got = file.read(reinterpret_cast<char *>(bytes.data()), qint64(size));
    if (got < 0) {
        unreadable = true;
        bytes.fill(0);
        throw runerror(
            {usertext::id::memoryunreadable, {filepath, file.errorString().toStdString()}});
    }
}

void devicememory::saveram() const {
    if (unreadable)
        throw runerror({usertext::id::memoryleftalone, {filepath}});
    QSaveFile file(QString::fromStdString(filepath));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char *>(bytes.data()), qint64(size)) != qint64(size) ||
        !file.commit())
        throw runerror({usertext::id::memoryunsaved, {filepath, file.errorString().toStdString()}});
}

std::uint8_t devicememory::peek(double address) const {
    const double a = std::trunc(address);
    if (!(a >= 0 && a < double(size))) {
        // Shortest form, with a point whatever the regional settings.
        char text[32];
        const auto written = std::to_chars(text, text + sizeof text, a);
        throw runerror({usertext::id::peekoutofrange, {std::string(text, written.ptr)}});
    }
    return bytes[size_t(a)];
}
