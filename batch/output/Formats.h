#pragma once

#include <memory>
#include <string_view>

#include "common/RecordWriter.h"
#include "common/RunTerms.h"

namespace gmvin {

// The format named `name` ("tsv", "csv", "jsonl", "json", "text"); false for another name.
bool parseFormat(std::string_view name, OutputFormat& format);

// The writer of `format`.
std::unique_ptr<RecordWriter> makeWriter(OutputFormat format);

}  // namespace gmvin
