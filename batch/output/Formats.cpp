#include "output/Formats.h"

#include "output/CsvWriter.h"
#include "output/JsonArrayWriter.h"
#include "output/JsonWriter.h"
#include "output/TextWriter.h"
#include "output/TsvWriter.h"

namespace gmvin {

bool parseFormat(std::string_view name, OutputFormat& format) {
  if (name == "tsv")
    format = OutputFormat::kTsv;
  else if (name == "csv")
    format = OutputFormat::kCsv;
  else if (name == "jsonl")
    format = OutputFormat::kJsonLines;
  else if (name == "json")
    format = OutputFormat::kJson;
  else if (name == "text")
    format = OutputFormat::kText;
  else
    return false;
  return true;
}

std::unique_ptr<RecordWriter> makeWriter(OutputFormat format) {
  switch (format) {
    case OutputFormat::kTsv:
      return std::make_unique<TsvWriter>();
    case OutputFormat::kCsv:
    case OutputFormat::kExcelCsv:
      return std::make_unique<CsvWriter>(format == OutputFormat::kExcelCsv);
    case OutputFormat::kJsonLines:
      return std::make_unique<JsonWriter>();
    case OutputFormat::kJson:
      return std::make_unique<JsonArrayWriter>();
    case OutputFormat::kText:
      return std::make_unique<TextWriter>();
  }
  return nullptr;
}

}  // namespace gmvin
