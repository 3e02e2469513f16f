#include "shell/programicon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

QIcon programicon() {
    QSvgRenderer renderer(QStringLiteral(":/icons/vlak.svg"));
    QIcon icon;
    if (!renderer.isValid())
        return icon; // an icon that cannot be drawn leaves the platform's own
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
