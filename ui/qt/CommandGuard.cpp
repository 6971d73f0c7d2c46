#include "CommandGuard.h"

#include <exception>

#include <QString>

#include "ErrorText.h"
#include "MessagePresenter.h"

namespace gmvin {

void CommandGuard::run(MessagePresenter& presenter, const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& error) {
    presenter.error(QString::fromStdString(ErrorText::withFullStop(error.what())));
  }
}

}  // namespace gmvin
