#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/ByteInput.h"
#include "common/InputLayout.h"

// What a run of gmvin-batch is given and gives back (RunOptions, Io and Outcome), apart
// from the run itself, so that its reader and writer can take them without the stages that come
// after them.
namespace gmvin {

class TableLines;

// The formats of the records (output/Formats.h names them and makes their writers).
enum class OutputFormat {
  kTsv,
  kCsv,
  kExcelCsv,   // CSV that begins with a UTF-8 byte-order mark, which Excel needs to read UTF-8
  kJsonLines,  // one JSON object a line
  kJson,       // one JSON array of the objects
  kText,       // the window's sixteen-line record
};

struct RunOptions {
  OutputFormat kind = OutputFormat::kTsv;
  bool header = true;  // the header line first (tsv and csv only)
  unsigned jobs = 1;   // 1 decodes on the calling thread alone
  // For inputs that are sheets (CSV or TSV): the column of their VINs.
  std::optional<InputLayout::VinColumn> vinColumn;
  // Whether every sheet must have the columns of the first (one header above them all).
  bool sameColumns = false;
  // For --explain: where the entries of the table stand; each record then says which entry
  // answered each field (BatchRecord::explain). Nothing is noted without it.
  const TableLines* explain = nullptr;
  // For the benchmark's floor only (gmvin-batch-floor): the fields of the first VIN of each
  // system that passes are decoded, and every later VIN of that system shows them, so that a run
  // costs what the records and the pipeline cost without the lookups.
  bool fixedFields = false;
};

// Where the run reads and writes, and how it tells what happened.
struct RunIo {
  std::FILE* out = stdout;
  // Opens an input ("-": standard input) for reading its bytes; nullptr (with errno set) when
  // it cannot.
  std::function<std::unique_ptr<ByteInput>(const std::string& path)> open;
  // Shows one line of error text (without its line end).
  std::function<void(const std::string& text)> message;
  // Called with the number of records written so far after every million; may be empty.
  std::function<void(std::size_t records)> progress;
};

struct RunOutcome {
  std::size_t records = 0;  // VINs written
  bool anyFailed = false;   // some VIN did not pass the check
  bool inputError = false;  // an input could not be opened or read (its message was shown)
  // The run stopped before its end: a thread could not be started, or reading or decoding
  // failed (its message was shown, "stopped: ...").
  bool stopped = false;
  enum class Output { kWritten, kBrokenPipe, kFailed } output = Output::kWritten;
  int writeError = 0;  // the errno value of a write that failed
};

}  // namespace gmvin
