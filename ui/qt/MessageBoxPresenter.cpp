#include "MessageBoxPresenter.h"

#include "CentredMessageBox.h"

namespace gmvin {

void MessageBoxPresenter::show(const QString& text, QMessageBox::Icon icon) {
  CentredMessageBox box(icon, text);
  box.exec();
}

}  // namespace gmvin
