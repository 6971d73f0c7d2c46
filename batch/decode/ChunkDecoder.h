#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/Chunk.h"
#include "common/RecordWriter.h"
#include "decode/BatchDecoder.h"
#include "decode/FieldCache.h"

namespace gmvin {

// Turns a run of input lines into their records: what one worker of gmvin-batch does with one
// chunk of its input. The records of a chunk depend on nothing but its lines and the decode table,
// so chunks may be decoded on several threads (one ChunkDecoder each) and their records put one
// after the other in input order: the output is then exactly that of one decoder going through
// the whole input.
class ChunkDecoder {
 public:
  // Writes the records with `writer` (which one writer may serve every ChunkDecoder of a run);
  // `cache` remembers records for every ChunkDecoder of a run. Both must outlive this one. With
  // `fixedFields` (RunOptions::fixedFields, the benchmark's floor) every VIN of a system shows the
  // fields of the first of that system.
  ChunkDecoder(const TableLookup& table, const RecordWriter& writer, FieldCache& cache,
               bool fixedFields = false);

  // Appends to `out` the records of the VINs in `lines` (whole records of `input` each ended by
  // LF, as ChunkReader gives them; see RecordCursor), joined by the format's separator; nothing
  // before the first. The first line is line `firstLine` of the input.
  ChunkResult decode(std::string_view lines, const InputLayout& input, std::size_t firstLine,
                     std::string& out);

  // Appends the record of the VIN in `text` from `source`; false, appending nothing, when `text`
  // is blank, unless the record is a sheet's row.
  bool decodeLine(std::string_view text, const RecordSource& source, std::string& out,
                  bool& failed);

 private:
  // Fills the fields of a record that passed (see fixedFields).
  void fill(BatchRecord& record);

  BatchDecoder decoder_;
  const RecordWriter& writer_;
  FieldCache& cache_;
  BatchRecord record_;
  std::string fields_;
  std::string file_;  // the file column of the chunk's records
  const bool fixedFields_;
  std::optional<RecordWindow> fixed_[2];  // with fixedFields_: of the car and the truck system
};

}  // namespace gmvin
