/*
 * While the list is hidden, only the item view's base handling runs, and the list view's
 * accessibility notice is skipped.
 */
#include "speech/quietlist.h"

void quietlist::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
    if (isVisible())
        QListWidget::currentChanged(current, previous);
    else
        QAbstractItemView::currentChanged(current, previous); // all but the announcement
}
