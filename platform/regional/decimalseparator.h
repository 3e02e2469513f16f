#pragma once

#include <QLocale>

namespace regional {

// The decimal separator of a locale as the screen shows it: a comma where the locale writes one
// (Czech, Slovak), a full stop otherwise, also for separators that are not one plain byte.
char decimalseparator(const QLocale &locale);

// The user's regional settings, as Qt reads them from the environment. The C library's locale
// plays no part: number text is made and read without it.
char decimalseparator();

} // namespace regional
