#include "platform/places/places.h"
#include "platform/regional/decimalseparator.h"
#include "shell/application.h"
#include "shell/laterstart.h"
#include "shell/mainwindow.h"
#include "shell/messagebox.h"
#include "shell/programicon.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vlak"));
    // Where the settings and the memory image live, decided before anything is read.
    const places::layout where =
        places::decide(places::observe(QApplication::applicationFilePath().toStdString()));
    for (const std::string &problem : places::prepare(where))
        messagebox::showtext(QString::fromStdString(problem));
    QApplication::setWindowIcon(programicon());
    // The decimal separator of the user's regional settings, read once.
    // The window first, the rest of the start once it is exposed.
    application vlak(QApplication::applicationFilePath(), regional::decimalseparator(),
                     where.settingsfile, application::startup::windowfirst);
    laterstart rest(vlak.form1.get(), [&vlak] { vlak.finishstart(); });
    vlak.form1->show();
    return app.exec();
}
