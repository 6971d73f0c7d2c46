#include "MessageBoxPresenter.h"

#include "CentredMessageBox.h"

namespace gmvin {

void MessageBoxPresenter::show(const std::string& utf8, QMessageBox::Icon icon) {
  CentredMessageBox box(icon, QString::fromStdString(utf8));
  box.exec();
}

}  // namespace gmvin
