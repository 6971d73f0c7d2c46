#include "X11Desktop.h"

#include <xcb/xcb.h>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace gmvin::X11Desktop {
namespace {

xcb_connection_t* connection() {
  if (!active()) return nullptr;
  const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  const Reply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr),
      &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace

bool active() {
  return QGuiApplication::platformName() == QLatin1String("xcb");
}

bool ownsClipboard() {
  xcb_connection_t* c = connection();
  if (c == nullptr) return true;
  const xcb_atom_t clipboard = atom(c, "CLIPBOARD");
  const Reply<xcb_get_selection_owner_reply_t> reply(
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr), &std::free);
  if (!reply || reply->owner == XCB_NONE) return false;
  // Every resource this connection creates has an id inside its own range.
  const xcb_setup_t* setup = xcb_get_setup(c);
  return (reply->owner & ~setup->resource_id_mask) == setup->resource_id_base;
}

void fixBorder(QWidget* window) {
  xcb_connection_t* c = connection();
  if (c == nullptr) return;
  const auto id = static_cast<xcb_window_t>(window->winId());
  QWindow* handle = window->windowHandle();
  // Qt writes the size hints (WM_NORMAL_HINTS) from these: base size plus whole steps.
  window->setBaseSize(window->size());
  window->setSizeIncrement(QSize(30000, 30000));
  if (handle != nullptr) {
    handle->setBaseSize(window->size());
    handle->setSizeIncrement(QSize(30000, 30000));
  }
  // The Motif hints that Qt writes always ask for a resize handle; these keep the title bar's
  // buttons and drop the handle. Resizing stays allowed, as window managers maximise only a
  // window they may resize.
  enum : std::uint32_t {
    kFunctions = 1,
    kDecorations = 2,
    kFuncResize = 2,
    kFuncMove = 4,
    kFuncMinimize = 8,
    kFuncMaximize = 16,
    kFuncClose = 32,
    kDecorBorder = 2,
    kDecorTitle = 8,
    kDecorMenu = 16,
    kDecorMinimize = 32,
    kDecorMaximize = 64,
  };
  const std::uint32_t hints[5] = {
      kFunctions | kDecorations,
      kFuncResize | kFuncMove | kFuncMinimize | kFuncMaximize | kFuncClose,
      kDecorBorder | kDecorTitle | kDecorMenu | kDecorMinimize | kDecorMaximize, 0, 0};
  const xcb_atom_t motif = atom(c, "_MOTIF_WM_HINTS");
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, motif, motif, 32, 5, hints);
  xcb_flush(c);
}

void placeFrame(QWidget* window, QPoint devicePixels) {
  xcb_connection_t* c = connection();
  if (c == nullptr) return;
  const std::uint32_t position[2] = {static_cast<std::uint32_t>(devicePixels.x()),
                                     static_cast<std::uint32_t>(devicePixels.y())};
  xcb_configure_window(c, static_cast<xcb_window_t>(window->winId()),
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position);
  xcb_flush(c);
}

}  // namespace gmvin::X11Desktop
