#include "CommandGuard.h"

#include <exception>

#include "MessagePresenter.h"

namespace gmvin {

void CommandGuard::run(MessagePresenter& presenter, const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& error) {
    presenter.error(withFullStop(QString::fromUtf8(error.what())));
  }
}

QString CommandGuard::withFullStop(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  if (bytes.isEmpty() || static_cast<unsigned char>(bytes.back()) <= '.') return text;
  return text + QLatin1Char('.');
}

}  // namespace gmvin
