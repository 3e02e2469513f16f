#include "speech/spokencaption.h"

QString spokencaption(const QString &caption) {
    QString spoken;
    spoken.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (i + 1 == caption.size())
                break;
            ++i; // the marked letter, or the second "&" of a pair
        }
        spoken += caption[i];
    }
    return spoken;
}
