#include "SystemClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "PlatformError.h"
#include "WindowTexts.h"
#include "X11Desktop.h"

namespace gmvin {

void SystemClipboard::setText(const std::string& utf8) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) throw PlatformError(std::string(form::kCannotOpenClipboard));
  clipboard->setText(QString::fromStdString(utf8), QClipboard::Clipboard);
  // On X11 the clipboard is a selection this program must own once it has set the text; when
  // another client keeps it, nothing was placed.
  if (!X11Desktop::ownsClipboard()) throw PlatformError(std::string(form::kCannotOpenClipboard));
}

}  // namespace gmvin
