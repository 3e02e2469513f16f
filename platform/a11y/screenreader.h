#pragma once

#include <functional>

// Whether a screen reader (Orca) runs: the accessibility bus's own record of it. Asked once at
// start; a missing session bus, a missing accessibility bus or no answer within the time given
// all mean no.
namespace a11y {

bool screenreaderenabled(int timeoutms = 300);

// The question as the program asks it: screenreaderenabled, unless a test put a probe of its
// own here (a test process must not reach the desktop's bus).
std::function<bool()> &screenreaderprobe();

} // namespace a11y
