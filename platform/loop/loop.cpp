/*
 * Waits built on the Qt event loop. Each one blocks in processEvents or in a nested QEventLoop and
 * checks its condition again after every delivery; a precise single-shot timer wakes the loop at a
 * deadline when no other event does. The holding waits share one static filter on the application
 * that keeps key presses and releases back. holdingdepth counts how deeply they are nested, so
 * only the outermost wait installs the filter and posts the held keys again when it ends.
 */
#include "platform/loop/loop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace loop {

void processonce() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void waitwhile(const bool &flag) {
    // The first pass does not block, so a flag that is already false returns after it.
    processonce();
    while (flag)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void waitatmost(int milliseconds) {
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(std::max(milliseconds, 0));
    // The timer only wakes this blocking pass. It is destroyed on return, so it never fires into a
    // later pass, and a negative time counts as 0.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

bool waituntil(const std::function<bool()> &done, int timeoutms) {
    QDeadlineTimer deadline(timeoutms, Qt::PreciseTimer);
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    processonce();
    while (!done() && !deadline.hasExpired()) {
        // Started again only after it has fired, and for at least 1 ms, so each blocking pass has
        // a wake no later than the deadline.
        if (!wake.isActive())
            wake.start(int(std::max<qint64>(1, deadline.remainingTime())));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return done();
}

namespace {

// Holds back the key events that reach the application by a road that the loop's exclusion of
// user input does not close: the accessibility bridge re-posts each key once the screen reader
// has let it pass. They are posted again, in order, when the outermost sleep ends.
class inputholder : public QObject {
  public:
    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            held.push_back({watched, event->clone()});
            return true;
        default:
            return false;
        }
    }
    void release() {
        std::vector<std::pair<QPointer<QObject>, QEvent *>> out;
        // Swapping first leaves the holder empty before any event is posted.
        out.swap(held);
        for (auto &[receiver, event] : out) {
            // postEvent takes ownership of each clone; a clone whose receiver was destroyed while
            // it was held is deleted instead.
            if (receiver)
                QCoreApplication::postEvent(receiver, event);
            else
                delete event;
        }
    }

  private:
    std::vector<std::pair<QPointer<QObject>, QEvent *>> held;
};

int holdingdepth = 0;

// Turns the event loop without user input until the deadline or until done() holds (checked
// after each pass).
bool holdinginput(std::chrono::steady_clock::time_point until, const std::function<bool()> &done) {
    static inputholder holder;
    if (holdingdepth++ == 0)
        QCoreApplication::instance()->installEventFilter(&holder);
    for (;;) {
        if (done && done())
            break;
        const auto left = until - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero())
            break;
        // Rounded up, so the wake never comes before the deadline: 0.3 ms left waits 1 ms.
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
        QEventLoop sleeper;
        QTimer wake;
        wake.setTimerType(Qt::PreciseTimer);
        wake.setSingleShot(true);
        QObject::connect(&wake, &QTimer::timeout, &sleeper, &QEventLoop::quit);
        wake.start(int(std::max<long long>(ms, 1)));
        // With done, one blocking pass returns after each batch of events so done is checked
        // again; without it, exec runs until the wake timer quits it.
        if (done)
            sleeper.processEvents(QEventLoop::ExcludeUserInputEvents |
                                  QEventLoop::WaitForMoreEvents);
        else
            sleeper.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (--holdingdepth == 0) {
        QCoreApplication::instance()->removeEventFilter(&holder);
        holder.release();
    }
    // A plain sleep has no done, so it always returns false.
    return done && done();
}

} // namespace

void sleepholdinginput(std::chrono::steady_clock::time_point until) {
    holdinginput(until, {});
}

bool waituntilholdinginput(const std::function<bool()> &done, int timeoutms) {
    return holdinginput(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutms),
                        done);
}

void sleepholdinginput(int milliseconds) {
    if (milliseconds > 0)
        sleepholdinginput(std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(milliseconds));
}

} // namespace loop
