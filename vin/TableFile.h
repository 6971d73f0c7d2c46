#pragma once

#include <cstddef>
#include <string>

// The file-system side of the decode table: whether something is at a path, and reading it whole
// without ever blocking. Kept apart so that other platforms need only this file changed.
namespace gmvin::TableFile {

enum class Presence {
  kMissing,  // nothing there, a dangling link, or a folder (a folder does not count)
  kRegular,  // a regular file, or a link to one
  kOther,    // a FIFO, device, socket or a link to one: present, but read as empty
};

Presence presence(const std::string& path);

// Reads the regular file at `path`: at most `maxBytes`, and no more than its size when opened
// (a file that grows meanwhile is read as it was). Answers an empty text for anything that is
// not a regular file once opened, or cannot be opened or read. Never blocks on a FIFO or device.
std::string readAll(const std::string& path, std::size_t maxBytes);

}  // namespace gmvin::TableFile
