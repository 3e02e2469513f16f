#pragma once

#include "platform/keys/blockedreleases.h"
#include "platform/keys/virtualkeys.h"

#include <QObject>

namespace keys {

// Keeps one held-key set for the whole process. It installs itself on the application and sees
// every key event before any window does, whichever window the key goes to, so a chord begun in
// one window and finished in a dialog is still counted right; releases meant for a window that a
// dialog blocks come from the X server's own events. When the application stops being the active
// one, the releases go elsewhere: the set is forgotten.
class heldkeyfeed : public QObject {
    Q_OBJECT
  public:
    explicit heldkeyfeed(heldkeys &held, QObject *parent = nullptr);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    heldkeys &held;
    blockedreleases releases{held};
};

} // namespace keys
