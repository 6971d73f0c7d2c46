// gmvin: decodes the VIN of General Motors cars and trucks. Command-line arguments are ignored.
#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <cstdio>

#include "HintStyle.h"
#include "TMainForm.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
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
