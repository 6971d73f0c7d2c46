#pragma once

#include <windows.h>

#include <string>

namespace gmvin::SystemClipboard {

// Replaces the clipboard's content with `utf8` as Unicode text (CF_UNICODETEXT; Windows offers
// it as CF_TEXT in the ANSI code page too), in one write. Throws PlatformError with the text
// "クリップボードを開くことができません" when another program holds the clipboard open, and
// with the system's message when the text cannot be stored.
void setText(HWND owner, const std::string& utf8);

// The clipboard's Unicode text in UTF-8; empty when it holds none or cannot be opened.
std::string text(HWND owner);

}  // namespace gmvin::SystemClipboard
