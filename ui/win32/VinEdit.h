#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// The VIN field, an edit control: every character that enters it (typed, pasted or set by the
// program) goes in by the VIN input rule (VinText: full-width digits and letters as ASCII,
// letters in upper case); typing takes only what is printable ASCII then; pasted text is also
// cleaned (VinText::clean: blanks and line ends around it dropped), refused whole when it is not
// printable ASCII then, and a scanned label's text goes in as its VIN (VinText::withoutScanMark);
// at most the layout's number of characters; no input method.
namespace gmvin::VinEdit {

// The edit control's styles for the VIN field.
inline constexpr DWORD kStyle = ES_UPPERCASE | ES_AUTOHSCROLL;

// Gives the edit control `edit`, made with kStyle, the rules of the VIN field; the user may
// enter at most `maxLength` characters.
void attach(HWND edit, int maxLength);

// Sets the field's text as the program puts it in: by the VIN input rule, nothing cut.
void setText(HWND edit, std::string_view utf8);

// The field's text, unchanged, in UTF-8.
std::string text(HWND edit);

// Moves the focus to the field and selects its whole text, as the keyboard and the program do.
void focus(HWND edit);

}  // namespace gmvin::VinEdit
