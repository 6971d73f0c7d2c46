#pragma once

#include <QPoint>

class QWidget;

// What the window needs from an X11 desktop beyond Qt's own calls. Every function does nothing
// (or answers true) on another platform, so callers need not ask where they run.
namespace gmvin::X11Desktop {

// True when the program runs on an X11 display.
bool active();

// Whether this program owns the CLIPBOARD selection now. Qt takes its own wish for the answer
// (it keeps what it set even when the X server refused it the selection), so this asks the
// server who the owner is and whether that window belongs to this program's connection.
bool ownsClipboard();

// Gives the top-level `window` a border that cannot be dragged while it can still be maximised:
// the window manager may only resize it in steps larger than any screen (so a drag changes
// nothing), and draws no resize handle. A fixed size (the same minimum and maximum) would not
// do: window managers then drop the maximise button, which the window must keep. Call once the
// window is shown: Qt writes its own hints when it maps the window.
void fixBorder(QWidget* window);

// Places the top-level `window`'s frame at `devicePixels` on the screen, exactly, whatever the
// device-pixel ratio (Qt's own positions are scaled and rounded). Call before the window is
// shown; it creates the native window.
void placeFrame(QWidget* window, QPoint devicePixels);

}  // namespace gmvin::X11Desktop
