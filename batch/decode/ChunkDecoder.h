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
  // With `explain` (RunOptions::explain) each record says which entries answered its fields, and
  // no record is taken from the cache.
  ChunkDecoder(const TableLookup& table, const RecordWriter& writer, FieldCache& cache,
               bool fixedFields = false, const TableLines* explain = nullptr);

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
  // Whether the cache is asked for the next record that passed, and what it answered (whether
  // it had the fields): the cache is asked only while it pays, that is while it has the fields of
  // at least one record in kPays of a trial of kTrial; after a trial in which it had fewer, the
  // next kRest records do without it, and then a new trial begins. It costs more than a decode
  // saves where models do not repeat.
  static constexpr std::size_t kTrial = 4096, kPays = 16, kRest = 15 * kTrial;
  bool asksCache();
  void cacheAnswered(bool had);

  BatchDecoder decoder_;
  const RecordWriter& writer_;
  FieldCache& cache_;
  BatchRecord record_;
  std::string fields_;
  std::string file_;  // the file column of the chunk's records
  const bool fixedFields_;
  const bool explain_;
  std::size_t tried_ = 0, had_ = 0, rest_ = 0;  // of the trial of the cache, or its rest
  std::optional<RecordWindow> fixed_[2];  // with fixedFields_: of the car and the truck system
};

}  // namespace gmvin
