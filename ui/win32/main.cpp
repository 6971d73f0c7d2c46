// gmvin for Windows: decodes the VIN of General Motors cars and trucks in one window.
// Command-line arguments are ignored.
#include <windows.h>

#include <commctrl.h>

#include "TMainForm.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);

  gmvin::TMainForm mainForm(instance);
  mainForm.show(showCommand);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (mainForm.preTranslate(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
