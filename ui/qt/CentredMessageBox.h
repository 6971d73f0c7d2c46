#pragma once

#include <QMessageBox>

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

  bool placedByOwnFrame_ = false;
};

}  // namespace gmvin
