#pragma once

#include <QMessageBox>

#include "MessagePresenter.h"

namespace gmvin {

// The boxes as the user sees them: titled with the application title, centred on the screen.
class MessageBoxPresenter : public MessagePresenter {
 public:
  void message(const QString& text) override { show(text, QMessageBox::NoIcon); }
  void error(const QString& text) override { show(text, QMessageBox::Critical); }

 private:
  static void show(const QString& text, QMessageBox::Icon icon);
};

}  // namespace gmvin
