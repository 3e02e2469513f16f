#include "braille/tableload.h"

#include <QFile>
#include <QFileInfo>
#include <sstream>

namespace {

// The whole file as bytes; a missing file throws tablemissing, an unreadable one tableerror.
std::string readfile(const std::string &path) {
    const QString name = QString::fromStdString(path);
    QFile file(name);
    if (!QFileInfo::exists(name))
        throw tablemissing(path);
    if (QFileInfo(name).isDir() || !file.open(QIODevice::ReadOnly))
        throw tableerror(path + ": cannot be read");
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw tableerror(path + ": cannot be read");
    return bytes.toStdString();
}

template <class table, class reader>
void loadfile(const std::string &path, table &into, reader read) {
    std::istringstream in(readfile(path));
    try {
        read(in, into);
    } catch (const tableerror &e) {
        throw tableerror(path + ", " + e.what());
    }
}

} // namespace

void loadbrailletablefile(const std::string &path, brailletable &table) {
    table.brlcharcount = 0;
    loadfile(path, table, [](std::istream &in, brailletable &t) { loadbrailletable(in, t); });
}

void loadechotablefile(const std::string &path, echokeytable &table) {
    loadfile(path, table, [](std::istream &in, echokeytable &t) { loadechotable(in, t); });
}
