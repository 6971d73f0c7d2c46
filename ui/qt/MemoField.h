#pragma once

#include <QPlainTextEdit>

namespace gmvin {

// A read-only result field of several lines: wraps at word boundaries, shows no scroll bars,
// shows "&" as it is, and keeps the text exactly as set (storedText()), which the record copies.
class MemoField : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit MemoField(QWidget* parent = nullptr);

  void setStoredText(const QString& text);
  QString storedText() const { return stored_; }

  // Draws a one-pixel flat border of `color` inside the sunken edge; the text area shrinks by one
  // pixel on each side.
  void setInnerBorder(const QColor& color);

 private:
  QString stored_;
};

}  // namespace gmvin
