/*
 * Picks the notice spoken when the system voice is lost by language base: English for 2000, Slovak
 * for 3000, Czech for any other base.
 */
#include "speech/voicelost.h"

QString voicelostnotice(int languagebase) {
    switch (languagebase) {
    case 2000:
        return QStringLiteral(
            "The system voice does not answer; the built-in voice speaks instead.");
    case 3000:
        return QString::fromUtf8("Systémový hlas neodpovedá, hovorí vstavaný hlas.");
    default:
        return QString::fromUtf8("Systémový hlas neodpovídá, mluví vestavěný hlas.");
    }
}
