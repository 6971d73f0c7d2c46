#pragma once

#include <QMessageBox>

#include "MessagePresenter.h"

namespace gmvin {

// The boxes as the user sees them: titled with the application title, centred on the screen.
class MessageBoxPresenter : public MessagePresenter {
 public:
  void message(const std::string& utf8) override { show(utf8, QMessageBox::NoIcon); }
  void error(const std::string& utf8) override { show(utf8, QMessageBox::Critical); }

 private:
  static void show(const std::string& utf8, QMessageBox::Icon icon);
};

}  // namespace gmvin
