/*
 * Finds where data files and the installed data folder are. A bare name found in the current
 * folder wins. Otherwise the installed folder is tried, derived from the executable's folder,
 * which is empty outside a running Qt application.
 */
#include "platform/places/datafiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace places {

std::string datafile(const std::string &name, const std::string &installeddata) {
    // An empty installeddata skips the lookup, so the bare name comes back unchanged.
    if (installeddata.empty() || QFileInfo::exists(QString::fromStdString(name)))
        return name;
    const std::string there = installeddata + "/" + name;
    return QFileInfo::exists(QString::fromStdString(there)) ? there : name;
}

std::string datafile(const std::string &name) {
    return datafile(name, installeddatafolder());
}

std::string installeddatafolder(const std::string &exefolder) {
    // cleanPath collapses the "..", so /opt/x/bin gives /opt/x/share/vlak.
    const QString folder =
        QDir::cleanPath(QString::fromStdString(exefolder) + QStringLiteral("/../share/vlak"));
    return QFileInfo(folder).isDir() ? folder.toStdString() : std::string();
}

std::string installeddatafolder() {
    if (!QCoreApplication::instance())
        return {};
    return installeddatafolder(QCoreApplication::applicationDirPath().toStdString());
}

} // namespace places
