#include "platform/regional/decimalseparator.h"
#include "shell/application.h"
#include "shell/mainwindow.h"
#include "shell/programicon.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vlak"));
    QApplication::setWindowIcon(programicon());
    // The decimal separator of the user's regional settings, read once.
    application vlak(QApplication::applicationFilePath(), regional::decimalseparator());
    vlak.form1->show();
    return app.exec();
}
