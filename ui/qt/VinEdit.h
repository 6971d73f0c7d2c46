#pragma once

#include <QLineEdit>

namespace gmvin {

// The VIN field: every character that enters it (typed, pasted or set by the program) goes in by
// the VIN input rule (VinText: full-width digits and letters as ASCII, letters in upper case);
// typing takes only what is printable ASCII then, and at most the layout's maxLength; pasted or
// dropped text is also cleaned (VinText::clean: blanks and line ends around it dropped), refused
// whole when it is not printable ASCII then, and a scanned label's text goes in as its VIN
// (VinText::withoutScanMark); no input method; the whole text is selected when the focus arrives
// by the keyboard or by the program, not by a click.
class VinEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit VinEdit(QWidget* parent = nullptr);

  // Puts `pasted` in at the caret (over the selection) as the VIN input rule takes it; false
  // when the rule refuses it, which leaves the field as it was.
  bool insertPasted(const QString& pasted);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Puts the field's text in again as the VIN input rule takes each character, when that changes
  // it.
  void applyInputRule(const QString& text);
};

}  // namespace gmvin
