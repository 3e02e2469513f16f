#include "shell/dialogbuttons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

QHBoxLayout *okcancelrow(QDialog *dialog, QPushButton *ok, QPushButton *cancel) {
    ok->setDefault(true);
    // Enter presses the focused button, and OK when the focus is on anything else.
    ok->setAutoDefault(true);
    cancel->setAutoDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto *row = new QHBoxLayout;
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}
