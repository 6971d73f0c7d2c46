#include "program/BatchTable.h"

#include <new>

#include "DecodeTable.h"
#include "PositionDecoder.h"
#include "platform/Env.h"

namespace gmvin {

BatchTable BatchTable::load(const std::string& path) {
  BatchTable loaded;
  platform::FileContents contents = platform::tryReadFile(path, DecodeTable::kMaxFileBytes);
  if (contents.missing) {
    loaded.error =
        "no decode table at " + path + " (" + std::string(PositionDecoder::kNoTableMessage) + ")";
    return loaded;
  }
  if (!contents.problem.empty()) {
    loaded.error = "cannot read table " + path + ": " + contents.problem;
    return loaded;
  }
  try {
    const DecodeTable table = DecodeTable::fromBytes(contents.bytes);
    std::string().swap(contents.bytes);
    loaded.index = std::make_unique<const TableIndex>(table);
  } catch (const TableIndex::TooLarge&) {
    loaded.error = "cannot read table " + path + ": more than " +
                   std::to_string(TableIndex::kMaxEntries) + " keys";
    return loaded;
  } catch (const std::bad_alloc&) {
    loaded.error = "cannot read table " + path + ": not enough memory";
    return loaded;
  }
  if (contents.cut) {
    loaded.warning = "warning: table " + path + " is larger than " +
                     std::to_string(DecodeTable::kMaxFileBytes >> 20) +
                     " MiB; only its beginning is read";
  } else if (loaded.index->sectionCount() == 0) {
    loaded.warning = "warning: table " + path + " has no section; every field shows " +
                     std::string(TableLookup::kUnknown);
  }
  return loaded;
}

}  // namespace gmvin
