/*
 * Reduces a locale's decimal point to one byte, comma or full stop; the overload without an
 * argument uses the system locale.
 */
#include "platform/regional/decimalseparator.h"

namespace regional {

char decimalseparator(const QLocale &locale) {
    return locale.decimalPoint() == QStringLiteral(",") ? ',' : '.';
}

char decimalseparator() { return decimalseparator(QLocale::system()); }

} // namespace regional
