#include "ClipboardRecord.h"

#include "ResultFields.h"

namespace gmvin::ClipboardRecord {

std::string build(const std::function<std::string(std::string_view name)>& textOf) {
  std::string record;
  for (const fields::RecordLine& line : fields::kRecordLines) {
    record += textOf(line.captionLabel);
    record += textOf(line.field);
    record += "\r\n";
  }
  return record;
}

}  // namespace gmvin::ClipboardRecord
