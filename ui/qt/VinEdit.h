#pragma once

#include <QLineEdit>

namespace gmvin {

// The VIN field: every letter that enters it (typed, pasted or set by the program) is turned into
// upper case; typing and pasting take only printable ASCII and at most 17 characters (pasted text
// with anything else is refused whole); no input method; the whole text is selected when the
// focus arrives by the keyboard or by the program, not by a click.
class VinEdit : public QLineEdit {
  Q_OBJECT

 public:
  static constexpr int kMaxLength = 17;

  explicit VinEdit(QWidget* parent = nullptr);

 protected:
  void focusInEvent(QFocusEvent* event) override;

 private:
  void upperCase(const QString& text);
};

}  // namespace gmvin
