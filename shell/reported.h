#pragma once

#include "shell/messagebox.h"

#include <QString>
#include <exception>

// Runs the body of a toolkit event or signal handler. A failure ends the handler there and is
// shown in a message box in the interface language, as the application's default error handler
// shows it; it never unwinds through the toolkit's event dispatch, which is not made for exceptions
// and would leave a nested wait in an unknown state.
template <class F> void reported(F &&handler) {
    try {
        handler();
    } catch (const std::exception &e) {
        messagebox::showerror(e);
    }
}
