#pragma once

#include <QStringList>

#include "MessagePresenter.h"

namespace gmvin::testing {

// Records the boxes instead of showing them.
class FakePresenter : public MessagePresenter {
 public:
  void message(const std::string& utf8) override { messages << QString::fromStdString(utf8); }
  void error(const std::string& utf8) override { errors << QString::fromStdString(utf8); }
  QStringList messages;
  QStringList errors;
};

}  // namespace gmvin::testing
