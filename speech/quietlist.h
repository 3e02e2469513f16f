#pragma once

#include <QListWidget>

// A list that tells the accessibility bus which item is current only while it is shown. A list
// view announces its current item as focused even inside a hidden window, and a screen reader
// then presents the whole dialog: the voice list, filled at start, would announce the voice
// dialog at every start.
class quietlist : public QListWidget {
    Q_OBJECT
  public:
    using QListWidget::QListWidget;

  protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
};
