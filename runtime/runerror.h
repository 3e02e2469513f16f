#pragma once

#include "platform/messages/usermessage.h"

// An error inside a run: it ends the run, and the run cycle shows its message in a message box.
struct runerror : usertext::error {
    using usertext::error::error;
};
