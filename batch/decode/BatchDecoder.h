#pragma once

#include <string_view>

#include "TableLookup.h"
#include "common/BatchRecord.h"

namespace gmvin {

// Decodes VINs one after another against one decode table, as the window would: the same check, the
// same decoder and the same texts. It keeps nothing but the decode table: its methods change only
// the record they are given, so threads may share one decoder over a decode table that is safe to
// share (a TableIndex).
class BatchDecoder {
 public:
  // With `explain` (where the entries of `table` stand), fill() notes in each record which
  // entries answered its fields.
  explicit BatchDecoder(const TableLookup& table, const TableLines* explain = nullptr)
      : table_(table), explain_(explain) {}

  // Judges the VIN on one line into `record` (its VIN, status, expected check character,
  // suggestions and system), reusing its storage, without filling its fields. Answers false for
  // a line that holds nothing but blanks: it is no VIN, and the record holds no VIN either.
  bool check(std::string_view line, BatchRecord& record) const;

  // Fills the fields and captions of a record that check() found kOk, as the window fills its own.
  void fill(BatchRecord& record) const;

  // check(), then fill() for a VIN that passed.
  bool decode(std::string_view line, BatchRecord& record) const;

 private:
  const TableLookup& table_;
  const TableLines* explain_;
};

}  // namespace gmvin
