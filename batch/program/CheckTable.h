#pragma once

#include <cstdio>
#include <string>

namespace gmvin {

// gmvin-batch --check-table: reads the decode table at `path` and writes to `out` what a hand
// edit of it got wrong (TableCheck), one finding a line as "FILE:LINE: message" (the form of
// compilers and grep -n, which editors jump to), in the user's language; then a line that sums
// it up through `message`. Answers the exit status: 0 for a table without findings, 1 with
// findings, 2 for a table that cannot be read (its reason through `message`).
int checkTable(const std::string& path, std::FILE* out, void (*message)(const std::string& text));

}  // namespace gmvin
