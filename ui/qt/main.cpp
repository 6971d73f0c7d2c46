// gmvin: decodes the VIN of General Motors cars and trucks. Command-line arguments are ignored.
#include <QApplication>

#include "HintStyle.h"
#include "TMainForm.h"

int main(int argc, char* argv[]) {
  // The program reads no arguments, and Qt must not read any either: it would take -title,
  // -geometry, -reverse, -style and the like from them. Qt sees the program's name alone.
  char fallbackName[] = "gmvin";
  char* qtArgv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : fallbackName, nullptr};
  int qtArgc = 1;
  QApplication app(qtArgc, qtArgv);
  // The application title names the message boxes; it is deliberately not the display name,
  // which Qt would append to the window's caption.
  QCoreApplication::setApplicationName(QStringLiteral("gmvin"));
  QCoreApplication::setApplicationVersion(QStringLiteral(GMVIN_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral("gmvin"));
  QApplication::setStyle(new gmvin::HintStyle);

  gmvin::TMainForm mainForm;
  mainForm.show();
  return app.exec();
}
