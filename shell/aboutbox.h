#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class language;

// The About box: the program's icon, title and version, a line about the program and OK. Fixed
// in size and centred on the screen.
class TAboutbox : public QDialog {
    Q_OBJECT
  public:
    explicit TAboutbox(const language &lang, QWidget *parent = nullptr);

    QLabel *ProgramIcon, *ProductName, *Version, *Description, *Comments;
    QPushButton *OKButton;

    // The About command: shows the box until OK or Enter closes it.
    void aboutsubmenuClick();

  protected:
    void showEvent(QShowEvent *event) override;
};
