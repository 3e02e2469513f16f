#pragma once

#include <QString>

// A control's caption as it is heard: without the "&" that marks its accelerator letter, which
// a synthesiser would read out as a word; "&&", which shows one "&", is said as one.
QString spokencaption(const QString &caption);
