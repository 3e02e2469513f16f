// bench_barewindow: the floor that bench_startup.py measures vlak against, a bare Qt 6 main
// window with a menu bar and a text box and nothing else. Its title starts like vlak's, so the
// benchmark finds both the same way. Usage: bench_barewindow (closes with its window).

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare - window"));
    QMenu *menu = window.menuBar()->addMenu(QStringLiteral("&Program"));
    menu->addAction(QStringLiteral("&Start"));
    menu->addAction(QStringLiteral("E&xit"), &window, &QWidget::close);
    window.setCentralWidget(new QPlainTextEdit(&window));
    window.show();
    return app.exec();
}
