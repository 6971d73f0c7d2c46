#pragma once

#include <QStringList>

#include "MessagePresenter.h"

namespace gmvin::testing {

// Records the boxes instead of showing them.
class FakePresenter : public MessagePresenter {
 public:
  void message(const QString& text) override { messages << text; }
  void error(const QString& text) override { errors << text; }
  QStringList messages;
  QStringList errors;
};

}  // namespace gmvin::testing
