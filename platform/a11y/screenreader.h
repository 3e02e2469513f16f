#pragma once

// Whether a screen reader (Orca) runs: the accessibility bus's own record of it. Asked once at
// start; a missing session bus, a missing accessibility bus or no answer within the time given
// all mean no.
namespace a11y {

bool screenreaderenabled(int timeoutms = 300);

} // namespace a11y
