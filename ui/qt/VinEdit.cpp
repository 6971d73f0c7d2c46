#include "VinEdit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QValidator>
#include <memory>
#include <string_view>

#include "VinText.h"

namespace gmvin {
namespace {

// Accepts text that the VIN input rule takes as printable ASCII (the VIN logic counts bytes, one
// per position), and puts it in as that rule takes it: a full-width letter typed goes in as its
// ASCII letter, in upper case.
class VinInputValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    for (QChar& c : input) {
      const char16_t entered = VinText::entered(c.unicode());
      if (!VinText::isPrintableAscii(entered)) return Invalid;
      c = QChar(entered);
    }
    return Acceptable;
  }
};

}  // namespace

VinEdit::VinEdit(QWidget* parent) : QLineEdit(parent) {
  // Its length is the layout's (maxLength of EditVIN), which the form gives it.
  setValidator(new VinInputValidator(this));
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setInputMethodHints(Qt::ImhPreferUppercase | Qt::ImhLatinOnly | Qt::ImhNoPredictiveText);
  connect(this, &QLineEdit::textChanged, this, &VinEdit::applyInputRule);
}

void VinEdit::applyInputRule(const QString& text) {
  QString entered = text;
  for (QChar& c : entered)
    c = QChar(VinText::entered(c.unicode()));
  if (entered == text) return;
  // The rule keeps the length, so the caret and the selection can be put back.
  const int cursor = cursorPosition();
  const int selectionStart = this->selectionStart();
  const int selectionLength = selectedText().size();
  const bool modified = isModified();
  setText(entered);
  setModified(modified);
  if (selectionStart >= 0) {
    setSelection(selectionStart, selectionLength);
    if (cursor == selectionStart) setSelection(selectionStart + selectionLength, -selectionLength);
  } else {
    setCursorPosition(cursor);
  }
}

bool VinEdit::insertPasted(const QString& pasted) {
  const std::string cleaned = VinText::clean(pasted.toStdString());
  if (!VinText::isPrintableAscii(cleaned)) return false;
  const std::string_view text = VinText::withoutScanMark(cleaned);
  insert(QString::fromLatin1(text.data(), qsizetype(text.size())));  // cut at the 17th
  return true;
}

void VinEdit::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    insertPasted(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void VinEdit::mouseReleaseEvent(QMouseEvent* event) {
  // The middle button pastes the X11 primary selection.
  if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
    deselect();
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    insertPasted(QGuiApplication::clipboard()->text(QClipboard::Selection));
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void VinEdit::contextMenuEvent(QContextMenuEvent* event) {
  const std::unique_ptr<QMenu> menu(createStandardContextMenu());
  // The menu's "Paste" (the entry showing the paste shortcut) goes by the same rule as Ctrl+V.
  const QString pasteKeys =
      QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
  for (QAction* action : menu->actions()) {
    if (!action->text().endsWith(pasteKeys)) continue;
    action->disconnect();
    action->setObjectName(QStringLiteral("edit-paste"));
    connect(action, &QAction::triggered, this,
            [this] { insertPasted(QGuiApplication::clipboard()->text(QClipboard::Clipboard)); });
  }
  menu->exec(event->globalPos());
}

void VinEdit::dropEvent(QDropEvent* event) {
  if (event->mimeData()->hasText()) {
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    insertPasted(event->mimeData()->text());
    event->acceptProposedAction();
    return;
  }
  QLineEdit::dropEvent(event);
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
