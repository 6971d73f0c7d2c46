#include "VinEdit.h"

#include <QFocusEvent>
#include <QValidator>

namespace gmvin {
namespace {

// Accepts text of printable ASCII only (the VIN logic counts bytes, one per position).
class PrintableAsciiValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    for (QChar c : input) {
      if (c.unicode() < 0x20 || c.unicode() > 0x7E) return Invalid;
    }
    return Acceptable;
  }
};

}  // namespace

VinEdit::VinEdit(QWidget* parent) : QLineEdit(parent) {
  setMaxLength(kMaxLength);
  setValidator(new PrintableAsciiValidator(this));
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setInputMethodHints(Qt::ImhPreferUppercase | Qt::ImhLatinOnly | Qt::ImhNoPredictiveText);
  connect(this, &QLineEdit::textChanged, this, &VinEdit::upperCase);
}

void VinEdit::upperCase(const QString& text) {
  QString upper = text;
  for (QChar& c : upper) {
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - u'a' + u'A');
  }
  if (upper == text) return;
  // Upper-casing keeps the length, so the caret and the selection can be put back.
  const int cursor = cursorPosition();
  const int selectionStart = this->selectionStart();
  const int selectionLength = selectedText().size();
  const bool modified = isModified();
  setText(upper);
  setModified(modified);
  if (selectionStart >= 0) {
    setSelection(selectionStart, selectionLength);
    if (cursor == selectionStart) setSelection(selectionStart + selectionLength, -selectionLength);
  } else {
    setCursorPosition(cursor);
  }
}

void VinEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
      selectAll();
      break;
    default:
      break;
  }
}

}  // namespace gmvin
