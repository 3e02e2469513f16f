#include "platform/keys/heldkeyfeed.h"
#include "platform/loop/loop.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace {

constexpr int vkspace = 0x20;
constexpr quint32 spacecode = 65; // the space bar's X key code

void press(QWidget &window) {
    QKeyEvent event(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, spacecode, 0, 0,
                    QStringLiteral(" "));
    QApplication::sendEvent(&window, &event);
}

// The X server's release of the space bar, aimed at a window, as the X connection reads it.
void xrelease(const QWidget &window) {
    xcb_key_release_event_t event{};
    event.response_type = XCB_KEY_RELEASE;
    event.detail = spacecode;
    event.event = xcb_window_t(window.winId());
    qintptr result = 0;
    QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &event, &result);
}

} // namespace

// A key held when a dialog opens and let go before the window manager moves the focus: the
// release goes to the blocked main window, which Qt never lets through. It must still count,
// or the space stays held and joins every later chord. A release Qt will deliver itself is
// left to it, so releases keep their order with the other keys.
TEST(blockedreleases, areleaseablockedwindownevergetsstillcounts) {
    keys::heldkeys held;
    keys::heldkeyfeed feed(held);
    QWidget main;
    main.show();
    press(main);
    ASSERT_TRUE(held.held(vkspace));

    xrelease(main);
    EXPECT_TRUE(held.held(vkspace)) << "not blocked: Qt delivers this release in its turn";

    QDialog dialog(&main);
    dialog.setModal(true);
    dialog.show();
    loop::waituntil([&] { return QGuiApplication::modalWindow() == dialog.windowHandle(); }, 1000);
    ASSERT_EQ(QGuiApplication::modalWindow(), dialog.windowHandle());
    xrelease(dialog);
    EXPECT_TRUE(held.held(vkspace)) << "the dialog's own release is delivered by Qt";
    xrelease(main);
    EXPECT_FALSE(held.held(vkspace));
}
