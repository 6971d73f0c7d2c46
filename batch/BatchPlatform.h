#pragma once

#include <cstdio>
#include <string>
#include <vector>

// What gmvin-batch needs from the system that differs between Windows and the others; the one
// place for it. Texts and paths are UTF-8 on every system.
namespace gmvin::BatchPlatform {

// The command-line arguments in UTF-8. On Windows they are taken from the wide command line, so
// that a path with characters outside the ANSI code page (or a Japanese one on any system) works.
std::vector<std::string> arguments(int argc, char* argv[]);

// Makes standard input and output carry bytes unchanged (Windows would otherwise turn LF into
// CR LF and stop reading at Ctrl+Z), and a console show UTF-8 messages readably. Call first.
void prepareStreams();

// Opens the file at the UTF-8 `path` for reading bytes; nullptr with errno set when it cannot.
std::FILE* openInput(const std::string& path);

// The folder of this program with its trailing separator ("/" or, on Windows, "\" or "/");
// empty when the system cannot tell.
std::string programFolder();

// Whether standard error is a terminal or console, where a progress line helps.
bool stderrIsTerminal();

// The cores this process may run on (its affinity where the system tells), at least 1.
unsigned usableCores();

// Shows `text` (UTF-8, with its own line ends) on standard error.
void showError(const std::string& text);

}  // namespace gmvin::BatchPlatform
