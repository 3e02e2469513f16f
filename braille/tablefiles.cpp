#include "braille/tableload.h"

#include <QFile>
#include <QFileInfo>
#include <sstream>

namespace {

// The whole file as bytes; a missing file throws tablemissing, an unreadable one tableerror.
std::string readfile(const std::string &path, usertext::id unreadable) {
    const QString name = QString::fromStdString(path);
    QFile file(name);
    if (!QFileInfo::exists(name))
        throw tablemissing(path);
    if (QFileInfo(name).isDir() || !file.open(QIODevice::ReadOnly))
        throw tableerror(usertext::message{unreadable, {path}});
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw tableerror(usertext::message{unreadable, {path}});
    return bytes.toStdString();
}

template <class table, class reader>
void loadfile(const std::string &path, usertext::id unreadable, table &into, reader read) {
    std::istringstream in(readfile(path, unreadable));
    try {
        read(in, into);
    } catch (const tableerror &e) {
        // The readers leave the file's place in their message empty.
        usertext::message told = e.told;
        if (told.words.empty())
            told.words.resize(1);
        told.words[0] = path;
        throw tableerror(std::move(told));
    }
}

} // namespace

void loadbrailletablefile(const std::string &path, brailletable &table) {
    table.brlcharcount = 0;
    loadfile(path, usertext::id::brailletableunreadable, table,
             [](std::istream &in, brailletable &t) { loadbrailletable(in, t); });
}

void loadechotablefile(const std::string &path, echokeytable &table) {
    loadfile(path, usertext::id::keynamesunreadable, table,
             [](std::istream &in, echokeytable &t) { loadechotable(in, t); });
}
