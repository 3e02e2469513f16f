#include "platform/loop/loop.h"

#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

namespace {

class keyrecorder : public QWidget {
  public:
    std::vector<int> keys;

  protected:
    void keyPressEvent(QKeyEvent *event) override { keys.push_back(event->key()); }
};

} // namespace

// A sleep that holds input serves timers and posted calls, while keys that arrive by the road of
// posted events (the accessibility bridge re-posts every key a screen reader lets pass) wait
// until the sleep ends and then arrive in the order they came. A nested sleep holds them too.
TEST(holdinginput, keyswaitinorderwhiletimersareserved) {
    keyrecorder w;
    bool timer = false;
    std::size_t keysduring = 99;
    QTimer::singleShot(5, [&] {
        timer = true;
        QCoreApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
        loop::sleepholdinginput(10);
        QCoreApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier));
    });
    QTimer::singleShot(40, [&] { keysduring = w.keys.size(); });
    loop::sleepholdinginput(60);
    EXPECT_TRUE(timer);
    EXPECT_EQ(keysduring, 0u);
    QTest::qWait(20);
    EXPECT_EQ(w.keys, (std::vector<int>{Qt::Key_A, Qt::Key_B}));
}

// A wait for an answer that holds input ends as soon as the answer is in, far before its
// deadline, or at the deadline without one; keys that came meanwhile arrive after it, in order.
TEST(holdinginput, awaitforananswerendswithitandkeyswaitforit) {
    const struct {
        const char *name;
        int answerms; // when the answer comes; negative: never
        bool answered;
    } cases[] = {{"answered", 20, true}, {"never answered", -1, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        keyrecorder w;
        bool answer = false;
        std::size_t keysduring = 99;
        QTimer::singleShot(5, [&] {
            QCoreApplication::postEvent(&w,
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
            QCoreApplication::postEvent(&w,
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier));
        });
        QTimer::singleShot(10, [&] { keysduring = w.keys.size(); });
        if (c.answerms >= 0)
            QTimer::singleShot(c.answerms, [&] { answer = true; });
        // Far longer than any answer here, when one comes.
        const int timeoutms = c.answered ? 600000 : 60;
        EXPECT_EQ(loop::waituntilholdinginput([&] { return answer; }, timeoutms), c.answered);
        EXPECT_EQ(keysduring, 0u);
        QTest::qWait(20);
        EXPECT_EQ(w.keys, (std::vector<int>{Qt::Key_A, Qt::Key_B}));
    }
}
