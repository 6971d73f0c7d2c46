#pragma once

#include <memory>
#include <string>

#include "TableIndex.h"
#include "TableLines.h"

namespace gmvin {

// The decode table of a gmvin-batch run: read once and indexed, or refused with the reason.
struct BatchTable {
  // Reads and indexes the table at `path`. A table that cannot be read (nothing there, no
  // permission, a folder, a FIFO or device, a read error) or indexed gives no index and `error`
  // says why: "no decode table at PATH (Iniファイルがありません)" or "cannot read table PATH:
  // REASON". A table that is read but has no section, or is cut at DecodeTable::kMaxFileBytes,
  // is used, and `warning` says so. With `withLines`, also where its entries stand (`lines`, for
  // --explain). The index is built on up to `threads` threads.
  static BatchTable load(const std::string& path, bool withLines = false, unsigned threads = 1);

  std::unique_ptr<const TableIndex> index;
  std::unique_ptr<const TableLines> lines;
  std::string error;
  std::string warning;
};

}  // namespace gmvin
