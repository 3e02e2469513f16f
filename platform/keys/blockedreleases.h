#pragma once

#include "platform/keys/virtualkeys.h"

#include <QAbstractNativeEventFilter>

namespace keys {

// Qt drops every key event meant for a window that a modal dialog blocks, before any event
// filter sees it. On a desktop the window manager gives a new dialog the focus a moment after
// it appears, so a key held when the dialog opened may be let go while the blocked window still
// has the focus: that release must still reach the held-key set, or the key stays held for ever
// and every later chord includes it. Installed on the application, this reads the X server's
// key releases before Qt decides to drop them.
class blockedreleases : public QAbstractNativeEventFilter {
  public:
    explicit blockedreleases(heldkeys &held) : held(held) {}
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *result) override;

  private:
    heldkeys &held;
};

} // namespace keys
