#include "MessageBoxPresenter.h"

#include <QGuiApplication>
#include <QScreen>

#include "WindowTexts.h"

namespace gmvin {

void MessageBoxPresenter::show(const QString& text, QMessageBox::Icon icon) {
  QMessageBox box(icon,
                  QString::fromUtf8(form::kApplicationTitle.data(), form::kApplicationTitle.size()),
                  QString(text).remove(QLatin1Char('\r')), QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    box.move(screen->availableGeometry().center() - box.rect().center());
  }
  box.exec();
}

}  // namespace gmvin
