#pragma once

#include <string>
#include <string_view>

// What Excel does to a CSV cell that it opens, and how a cell keeps its text against it. Excel
// runs a cell that begins with "=", "+", "-", "@", a tab or a CR as a formula (a known way to
// smuggle one into a sheet, "=HYPERLINK(...)", or to turn a phone number "+81-90-..." into
// #NAME?), and turns a text that reads as a number, a date or a time into that value, shown its
// own way: "00123" as 123, "12345678901234567" as 1.23457E+16, "1-2" as a date, "1.50" as 1.5.
namespace gmvin::ExcelText {

// True when Excel would not show `text` as it is: it begins as a formula (a tab or CR, or "=",
// "+", "-" or "@" with more after it), or it reads as a
// number, date or time whose shown form differs. A whole number of 1 to 11 digits without a
// leading zero ("1997", "139565") and a decimal of at most 11 characters without leading or
// trailing zeros ("5.7", "0.25") are shown as they are and stay numbers.
bool isChanged(std::string_view text);

// `text` as a cell whose value Excel shows exactly: the formula ="..." that gives the text
// (="00123"), quotes inside doubled, in pieces of at most 255 characters (the longest text
// constant of a formula) joined by "&". A text whose formula would pass Excel's 8192 characters
// gets a leading apostrophe instead, which shows with it but keeps it from being run. This is
// the cell's value before the CSV quoting.
std::string asText(std::string_view text);

}  // namespace gmvin::ExcelText
