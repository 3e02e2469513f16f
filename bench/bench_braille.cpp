// bench_braille: the program's own time from the first key-up of a chord to its translation in
// the key buffer (key events delivered through the application, its filters and the main
// window's keys, as the platform delivers them), and the time to read the shipped braille table
// and key-echo table as start-up reads them. Prints median and 99th percentile.
// Usage: bench_braille [chords] (default 20000).

#include "braille/tableload.h"
#include "shell/application.h"
#include "shell/mainwindow.h"
#include "shell/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;

// Converts a steady-clock duration to fractional microseconds, so timings shorter than a
// microsecond keep their fraction.
double microseconds(clock_type::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// Sorts the samples in place. The median is at index size/2 and the 99th percentile at
// size*99/100, clamped to the last index: 20000 samples give index 19800, and 50 samples give
// index 49. The vector must not be empty.
void report(const char *what, std::vector<double> &samples) {
    std::sort(samples.begin(), samples.end());
    const double median = samples[samples.size() / 2];
    const double p99 = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    std::printf("%-44s median %8.2f us   p99 %8.2f us   (%zu samples)\n", what, median, p99,
                samples.size());
}

// The event is sent synchronously through the application, so the application's event filters see
// it as they would a platform key. The call returns only after every handler has run, which is
// what puts the whole handling inside the timed interval.
void key(QWidget *to, QEvent::Type type, int qtkey, const char *text) {
    QKeyEvent event(type, qtkey, Qt::NoModifier, QString::fromLatin1(text));
    QApplication::sendEvent(to, &event);
}

} // namespace

int main(int argc, char **argv) {
    // Without a display the benchmark runs on the offscreen platform, but a platform chosen in the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const int chords = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;

    // The data files are copied into a fresh temporary folder that becomes the current directory,
    // where start-up looks for them.
    QTemporaryDir folder;
    for (const char *name : {"sounds.dat", "czech.ebt", "czech.eky", "english.eky", "slovak.eky"})
        QFile::copy(QStringLiteral(VLAK_RUNDIR "/") + QLatin1String(name), folder.filePath(name));
    QDir::setCurrent(folder.path());
    // Messages are printed to standard error rather than shown.
    messagebox::sethandler([](const QString &text) {
        std::fprintf(stderr, "message: %s\n", text.toUtf8().constData());
    });

    std::vector<double> loads;
    // Each of the 2000 samples reads both files into fresh, empty tables.
    for (int i = 0; i < 2000; ++i) {
        brailletable table;
        echokeytable echo{};
        const auto start = clock_type::now();
        loadbrailletablefile("czech.ebt", table);
        loadechotablefile("czech.eky", echo);
        loads.push_back(microseconds(clock_type::now() - start));
    }
    report("reading czech.ebt and czech.eky", loads);

    application app(folder.filePath("vlak"), '.');
    app.form1->show();
    // In braille mode F is dot 1 and D is dot 2, so F+D is the pattern "12", which must give "b"
    // on the first key-up.
    app.keyboard.braillemode = true;
    QWidget *screen = app.form1->printmemo;
    std::vector<double> firstup, secondup;
    for (int i = 0; i < chords; ++i) {
        // The buffer is emptied each round, so the check sees only this chord's translation.
        app.library.keybuffer.clear();
        key(screen, QEvent::KeyPress, Qt::Key_F, "f");
        key(screen, QEvent::KeyPress, Qt::Key_D, "d");
        auto start = clock_type::now();
        key(screen, QEvent::KeyRelease, Qt::Key_F, "f");
        firstup.push_back(microseconds(clock_type::now() - start));
        // A wrong translation ends the run with status 1, so timings are only reported for chords
        // that translated as expected.
        if (app.library.keybuffer != "b") {
            std::fprintf(stderr, "chord %d gave \"%s\"\n", i, app.library.keybuffer.c_str());
            return 1;
        }
        // The release of the second key is timed separately from the first.
        start = clock_type::now();
        key(screen, QEvent::KeyRelease, Qt::Key_D, "d");
        secondup.push_back(microseconds(clock_type::now() - start));
    }
    report("chord F+D: first key-up to \"b\" in keybuffer", firstup);
    report("chord F+D: second key-up", secondup);
    return 0;
}
