#include "shell/programicon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

QIcon programicon() {
    QSvgRenderer renderer(QStringLiteral(":/icons/vlak.svg"));
    QIcon icon;
    if (!renderer.isValid())
        return icon; // an icon that cannot be drawn leaves the platform's own
    // The sizes a window's icon is shown at (title bar, task bar, window switcher) and the About
    // box's picture; each is sent to the display with every window, so none beyond them. The
    // desktop's menu draws the installed SVG itself.
    for (int size : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
