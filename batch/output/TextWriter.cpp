#include "output/TextWriter.h"

#include "ClipboardRecord.h"
#include "ResultFields.h"

namespace gmvin {

void TextWriter::write(const BatchRecord& r, const RecordSource&, std::string& out) const {
  if (r.status == BatchRecord::Status::kOk) {
    out += ClipboardRecord::build([&r](std::string_view name) { return r.window.textOf(name); });
    return;
  }
  out += fields::kRecordLines[0].initialCaption;
  out += r.vin;
  out += "\r\nINVALID: ";
  std::array<char, 32> buffer;
  out += reasonOf(r, buffer);
  out += "\r\nSUGGESTIONS (unverified): ";
  for (std::size_t i = 0; i < r.suggestions.size(); ++i) {
    if (i > 0) out += ' ';
    out += r.suggestions[i];
  }
  out += "\r\n";
}

}  // namespace gmvin
