#pragma once

#include <functional>

class QObject;

// While the program's own voice says what it prints, the screen's text-change events are kept
// from the screen reader, so that every printed line is heard once and in one voice; the text
// and the caret stay readable on demand (flat review, where-am-I). While the program is silent
// (no voice allowed, no engine), the screen reader follows the printing by itself.
void keepscreenquietwhile(const QObject *screen, std::function<bool()> voiced);
