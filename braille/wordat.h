#pragma once

#include <QString>

// The word that starts at position: the characters from there up to, not including, the first
// carriage return, blank or comma, or the end of the text. Empty when a separator stands there.
inline QString wordat(const QString &text, int position) {
    QString word;
    for (int i = position; i >= 0 && i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char(' ') || c == QLatin1Char(','))
            break;
        word += c;
    }
    return word;
}
