#pragma once

#include <QMargins>
#include <QMessageBox>
#include <QTimer>

namespace gmvin {

// The program's modal box: the application title, the text as given (CR LF shown as one line
// end), one plain "OK" (no icon on it), no minimise button, wide enough to show the whole title,
// and its frame centred on the screen.
class CentredMessageBox : public QMessageBox {
  Q_OBJECT

 public:
  CentredMessageBox(QMessageBox::Icon icon, const QString& text, QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // Moves the box so that its frame, `frame` around its client area, is centred on the screen.
  void centre(const QMargins& frame);
  // Centres the box by its own frame once the window manager has framed it, and again whenever
  // that frame turns out other than the one it was centred by.
  void followOwnFrame();

  QMargins placedBy_;
  bool placedByOwnFrame_ = false;
  // Asks for the box's own frame for a while after it is shown: Qt may learn the frame without
  // any event reaching the box.
  QTimer framePoll_;
  int framePolls_ = 0;
};

}  // namespace gmvin
