// bench_barewindow: the floor that bench_startup.py measures vlak against, a bare Qt 6 main
// window with a menu bar and a text box and nothing else. Its title starts like vlak's, so the
// benchmark finds both the same way. Built a second time as bench_barewindow_openal, which
// also opens the sound device as vlak does (OpenAL Soft with vlak's configuration) once the
// window has shown: the floor that the sound library sets. Usage: bench_barewindow[_openal].

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimer>
#include <memory>

#ifdef WITH_OPENAL
#include "platform/audio/sounddevice.h"
#endif

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare - window"));
    QMenu *menu = window.menuBar()->addMenu(QStringLiteral("&Program"));
    menu->addAction(QStringLiteral("&Start"));
    menu->addAction(QStringLiteral("E&xit"), &window, &QWidget::close);
    window.setCentralWidget(new QPlainTextEdit(&window));
    window.show();
#ifdef WITH_OPENAL
    std::unique_ptr<audio::sounddevice> device;
    QTimer::singleShot(0, [&device] { device = std::make_unique<audio::sounddevice>(); });
#endif
    return app.exec();
}
