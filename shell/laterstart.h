#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QWidget;

// The part of the start that the first window does not need runs right after that window is
// first exposed, so the window shows without waiting for it. A key or click that comes sooner
// runs it first, before the input is handled, so no command meets a half-made program; a
// window that is never exposed (started minimised) gets it after a short while all the same.
class laterstart : public QObject {
  public:
    // fallbackms: how long a window that is not exposed waits for the rest.
    laterstart(QWidget *window, std::function<void()> rest, int fallbackms = 1000);
    ~laterstart() override;

    bool done() const { return started; }
    // Runs the rest now unless it has run.
    void runnow();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QWidget *window;
    std::function<void()> rest;
    QTimer fallback;
    bool started = false;
};
