#include "program/BatchTable.h"

#include <new>

#include "DecodeTable.h"
#include "PositionDecoder.h"
#include "common/Messages.h"
#include "platform/Env.h"

namespace gmvin {

BatchTable BatchTable::load(const std::string& path, bool withLines, unsigned threads) {
  BatchTable loaded;
  // Read once for the run: in large pages.
  platform::FileContents contents = platform::tryReadFile(path, DecodeTable::kMaxFileBytes, nullptr,
                                                          platform::LargeBuffer::Pages::kLarge);
  if (contents.missing) {
    loaded.error =
        Messages::text("no decode table at %s (%s)", {path, PositionDecoder::kNoTableMessage});
    return loaded;
  }
  if (!contents.problem.empty()) {
    loaded.error =
        Messages::text("cannot read table %s: %s", {path, Messages::tr(contents.problem)});
    return loaded;
  }
  try {
    if (withLines) loaded.lines = std::make_unique<const TableLines>(contents.bytes);
    const DecodeTable table = DecodeTable::fromOwnBytes(std::move(contents.bytes));
    loaded.index = std::make_unique<const TableIndex>(table, threads);
  } catch (const TableIndex::TooLarge&) {
    loaded.error = Messages::text("cannot read table %s: more than %s keys",
                                  {path, std::to_string(TableIndex::kMaxEntries)});
    return loaded;
  } catch (const std::bad_alloc&) {
    loaded.error =
        Messages::text("cannot read table %s: %s", {path, Messages::tr("not enough memory")});
    return loaded;
  }
  if (contents.cut) {
    loaded.warning =
        Messages::text("warning: table %s is larger than %s MiB; only its beginning is read",
                       {path, std::to_string(DecodeTable::kMaxFileBytes >> 20)});
  } else if (loaded.index->sectionCount() == 0) {
    loaded.warning = Messages::text("warning: table %s has no section; every field shows %s",
                                    {path, TableLookup::kUnknown});
  }
  return loaded;
}

}  // namespace gmvin
