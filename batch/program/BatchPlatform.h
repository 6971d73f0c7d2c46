#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/ByteInput.h"
#include "common/Messages.h"

// What gmvin-batch needs from the system that differs between Windows and the others; the one
// place for it, with a source for each system (posix/, windows/) and what they share
// (BatchPlatform.cpp). What the VIN logic asks of the system too (what is at a path, the
// program's path) is asked through vin's platform/Env.h. Texts and paths are UTF-8 on every
// system.
namespace gmvin::BatchPlatform {

// The command-line arguments in UTF-8. On Windows they are taken from the wide command line, so
// that a path with characters outside the ANSI code page (or a Japanese one on any system) works.
std::vector<std::string> arguments(int argc, char* argv[]);

// Makes standard output carry bytes unchanged (Windows would otherwise turn LF into CR LF), and a
// console show UTF-8 messages readably. Call first.
void prepareStreams();

// Opens an input for reading its bytes as they are: the file at the UTF-8 `path`, or standard
// input for "-" (on Windows a console's typed text in UTF-8, a line that starts with Ctrl+Z ending
// it; a file or pipe to its end, Ctrl+Z or not). nullptr with errno set when it cannot.
std::unique_ptr<ByteInput> openInput(const std::string& path);

// Whether standard input is a terminal or console, where a person types.
bool stdinIsTerminal();

// Whether standard error is a terminal or console, where a progress line helps.
bool stderrIsTerminal();

// The keys that end typed input: "Ctrl-D" on a terminal, "Ctrl+Z and Enter" in a Windows console.
std::string_view endOfInputKeys();

// The language of the user's messages: on Windows the user's display language; elsewhere the
// one the environment names, as gettext reads it (Messages::fromEnvironment).
Messages::Language userLanguage();

// Whether this program's console is its own, made for it when it started: on Windows, when it
// was started from Explorer rather than from a command prompt, so that its window closes as soon
// as it ends. False on other systems.
bool consoleIsItsOwn();

// Waits until a key is pressed in the console (at once where there is none).
void waitForKey();

// `path` with its symbolic links followed, so that a file put in its place replaces the file a
// link points to and not the link; `path` itself where there is nothing to follow.
std::string resolvedPath(const std::string& path);

// Opens `path` for writing bytes, created or emptied; nullptr with errno set.
std::FILE* openOutput(const std::string& path);

// Creates a new file in the folder of `path`, under a name no file there has (kept in `created`),
// for writing bytes; with the permissions of the file at `path` where there is one. nullptr with
// errno set.
std::FILE* createBeside(const std::string& path, std::string& created);

// Asks the system to put what `stream` wrote on the disk; false with errno set.
bool syncToDisk(std::FILE* stream);

// Closes `stream` once all it holds is on the disk; false with errno set when a write failed.
bool closeWritten(std::FILE* stream);

// Puts the file `from` in the place of `to`, replacing what is there at once; false with errno
// set.
bool replaceFile(const std::string& from, const std::string& to);

// Removes the file at `path`, if it can.
void removeFile(const std::string& path);

// Removes the file at `path` should the program be interrupted (Ctrl+C, SIGTERM, the console
// closed) before keepOnInterrupt(); one file at a time.
void removeOnInterrupt(const std::string& path);
void keepOnInterrupt();

// The folder of this program with its trailing separator ("/" or, on Windows, "\" or "/");
// empty when the system cannot tell (platform::folderOf the executable's path).
std::string programFolder();

// The cores this process may run on (its affinity where the system tells), at least 1.
unsigned usableCores();

// Shows `text` (UTF-8, with its own line ends) on standard error.
void showError(const std::string& text);

}  // namespace gmvin::BatchPlatform
