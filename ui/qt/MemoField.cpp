#include "MemoField.h"

namespace gmvin {

MemoField::MemoField(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setTabChangesFocus(true);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFocusPolicy(Qt::StrongFocus);
  document()->setDocumentMargin(1);
}

void MemoField::setStoredText(const QString& text) {
  stored_ = text;
  setPlainText(text);
}

void MemoField::setInnerBorder(const QColor& color) {
  QPalette p = palette();
  p.setColor(QPalette::Window, color);
  setPalette(p);
  setAutoFillBackground(true);
  setViewportMargins(1, 1, 1, 1);
}

}  // namespace gmvin
