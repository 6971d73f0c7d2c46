#include "decode/ChunkDecoder.h"

#include <cstring>

#include "decode/RecordCursor.h"

namespace gmvin {

ChunkDecoder::ChunkDecoder(const TableLookup& table, const RecordWriter& writer, FieldCache& cache,
                           bool fixedFields, const TableLines* explain)
    : decoder_(table, explain),
      writer_(writer),
      cache_(cache),
      fixedFields_(fixedFields),
      explain_(explain != nullptr) {}

void ChunkDecoder::fill(BatchRecord& r) {
  if (!fixedFields_) return decoder_.fill(r);
  std::optional<RecordWindow>& kept = fixed_[r.system == PositionDecoder::System::kCar ? 0 : 1];
  if (!kept) {
    decoder_.fill(r);
    kept = r.window;
    return;
  }
  r.window = *kept;
  r.window.vin = r.vin;
}

bool ChunkDecoder::asksCache() {
  if (rest_ == 0) return true;
  --rest_;
  return false;
}

void ChunkDecoder::cacheAnswered(bool had) {
  had_ += had;
  if (++tried_ < kTrial) return;
  if (had_ * kPays < kTrial) rest_ = kRest;
  tried_ = had_ = 0;
}

bool ChunkDecoder::decodeLine(std::string_view text, const RecordSource& source, std::string& out,
                              bool& failed) {
  BatchRecord& r = record_;
  if (!decoder_.check(text, r)) {
    if (!source.cells) return false;
    // A sheet's row with other cells but no VIN keeps its record: nothing of the input is lost.
    r.vin.clear();
    r.status = BatchRecord::Status::kLength;
    r.suggestions.clear();
    r.unusedLetters = 0;
    r.scanMarkDropped = false;
  }
  failed = r.status != BatchRecord::Status::kOk;
  if (failed || !writer_.splits() || explain_) {
    if (!failed) fill(r);
    writer_.write(r, source, out);
    return true;
  }
  const bool asked = asksCache();
  std::optional<std::string_view> fields;
  if (asked) {
    fields = cache_.find(r.vin);
    cacheAnswered(fields.has_value());
  }
  if (!fields) {
    fill(r);
    fields_.clear();
    writer_.writeFields(r, fields_);
    if (asked) cache_.offer(r.vin, fields_);
    fields = fields_;
  }
  writer_.writeHead(r, source, out);
  out += *fields;
  writer_.writeTail(r, std::string_view(r.vin).substr(11, 6), out);  // positions 12 to 17
  return true;
}

ChunkResult ChunkDecoder::decode(std::string_view lines, const InputLayout& input,
                                 std::size_t firstLine, std::string& out) {
  ChunkResult result;
  file_.clear();
  writer_.writeFile(input.name, file_);
  RecordSource source{file_, 0, input.separator != 0 ? &input : nullptr, nullptr};
  RecordCursor records(lines, input, firstLine);
  while (records.next()) {
    source.line = records.line();
    if (source.layout) source.cells = &records.cells();
    const std::size_t mark = out.size();
    if (result.records > 0) out += writer_.separator();
    bool failed = false;
    if (decodeLine(records.vinText(), source, out, failed)) {
      ++result.records;
      result.anyFailed |= failed;
    } else {
      out.resize(mark);
    }
  }
  return result;
}

}  // namespace gmvin
