#pragma once

class QDialog;
class QHBoxLayout;
class QPushButton;

// The OK and Cancel row of a dialog: OK is the default button and accepts, Cancel rejects.
// Enter presses the button that has the focus.
QHBoxLayout *okcancelrow(QDialog *dialog, QPushButton *ok, QPushButton *cancel);
