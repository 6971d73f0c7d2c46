#include "RecordFormat.h"

#include <algorithm>
#include <cstdio>

#include "ClipboardRecord.h"

namespace gmvin {
namespace {

using Status = BatchRecord::Status;

// Why the VIN failed, written into `buffer` where it needs the expected character.
std::string_view reasonOf(const BatchRecord& r, std::array<char, 32>& buffer) {
  switch (r.status) {
    case Status::kOk:
      return {};
    case Status::kLength:
      return "length";
    case Status::kCharacters:
      return "characters";
    case Status::kCheckDigit: {
      constexpr std::string_view kText = "check digit, expected ";
      std::copy(kText.begin(), kText.end(), buffer.begin());
      buffer[kText.size()] = r.expected;
      return {buffer.data(), kText.size() + 1};
    }
  }
  return {};
}

std::string joined(const std::vector<std::string>& list) {
  std::string out;
  for (const std::string& s : list) {
    if (!out.empty()) out += ' ';
    out += s;
  }
  return out;
}

// The position of the first byte of `text` that `special` marks, or npos.
std::size_t firstOf(std::string_view text, const std::array<bool, 256>& special) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (special[static_cast<unsigned char>(text[i])]) return i;
  }
  return std::string_view::npos;
}

constexpr std::array<bool, 256> marks(std::string_view bytes) {
  std::array<bool, 256> table{};
  for (char c : bytes)
    table[static_cast<unsigned char>(c)] = true;
  return table;
}

constexpr std::array<bool, 256> kTsvSpecial = marks("\\\t\n\r");
constexpr std::array<bool, 256> kCsvSpecial = marks(",\"\r\n");

// Bytes that JSON strings cannot hold as they are.
constexpr std::array<bool, 256> makeJsonSpecial() {
  std::array<bool, 256> table{};
  for (int c = 0; c < 0x20; ++c)
    table[c] = true;
  table['"'] = table['\\'] = table[0x7F] = true;
  return table;
}
constexpr std::array<bool, 256> kJsonSpecial = makeJsonSpecial();

void appendJsonString(std::string_view text, std::string& out) {
  out += '"';
  for (;;) {
    std::size_t i = 0;
    while (i < text.size() && !kJsonSpecial[static_cast<unsigned char>(text[i])])
      ++i;
    out.append(text.substr(0, i));
    if (i == text.size()) break;
    const auto c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default: {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", c);
        out += escape;
      }
    }
    text.remove_prefix(i + 1);
  }
  out += '"';
}

}  // namespace

const std::array<std::string_view, RecordFormat::kColumns>& RecordFormat::columns() {
  static constexpr std::array<std::string_view, kColumns> kNames = {
      "VIN",
      "STATUS",
      "REASON",
      "SUGGESTIONS",
      "SYSTEM",
      "VIN SYSTEM",
      "COUNTRY",
      "MANUFACTUER",
      "MAKE",
      "CAR LINE/SERIES | GVWR RANGE ON lbs., BRAKE SYSTEM, LINE and CHASSIS",
      "BODY(GM) STYLE | SERIES",
      "RESTRAINT SYSTEM | BODY TYPE",
      "RPO CODE",
      "NO. OF CYLINDERS",
      "ENGINE DISPLACEMENT LITERS",
      "FUEL SYSTEM",
      "PRODUCT IN",
      "MODEL YEAR",
      "ASSEMBLY PLANT",
      "SEQUENTIAL NO.",
  };
  return kNames;
}

bool RecordFormat::parse(std::string_view name, Kind& kind) {
  if (name == "tsv")
    kind = Kind::kTsv;
  else if (name == "csv")
    kind = Kind::kCsv;
  else if (name == "json")
    kind = Kind::kJson;
  else if (name == "text")
    kind = Kind::kText;
  else
    return false;
  return true;
}

void RecordFormat::cell(std::string_view text, std::string& out) const {
  if (kind_ == Kind::kTsv) {
    // Plain runs are copied whole; only the four escaped characters are looked at one by one.
    for (;;) {
      const std::size_t special = firstOf(text, kTsvSpecial);
      out.append(text.substr(0, special));
      if (special == std::string_view::npos) return;
      out += '\\';
      const char c = text[special];
      out += c == '\t' ? 't' : c == '\n' ? 'n' : c == '\r' ? 'r' : '\\';
      text.remove_prefix(special + 1);
    }
  }
  if (firstOf(text, kCsvSpecial) == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (;;) {
    const std::size_t quote = text.find('"');
    out.append(text.substr(0, quote));
    if (quote == std::string_view::npos) break;
    out += "\"\"";
    text.remove_prefix(quote + 1);
  }
  out += '"';
}

void RecordFormat::header(std::string& out) const {
  if (kind_ != Kind::kTsv && kind_ != Kind::kCsv) return;
  const char separator = kind_ == Kind::kTsv ? '\t' : ',';
  for (std::size_t i = 0; i < kColumns; ++i) {
    if (i > 0) out += separator;
    cell(columns()[i], out);
  }
  out += kind_ == Kind::kTsv ? "\n" : "\r\n";
}

std::string_view RecordFormat::separator() const {
  return kind_ == Kind::kText ? "\r\n" : "";
}

void RecordFormat::key(std::size_t column, std::string& out) {
  out += column == 0 ? "{" : ",";
  appendJsonString(columns()[column], out);
  out += ':';
}

void RecordFormat::value(std::string_view text, std::string& out) const {
  if (kind_ == Kind::kJson)
    appendJsonString(text, out);
  else
    cell(text, out);
}

void RecordFormat::writeHead(const BatchRecord& r, std::string& out) const {
  const bool json = kind_ == Kind::kJson;
  const char separator = kind_ == Kind::kTsv ? '\t' : ',';
  const bool ok = r.status == Status::kOk;
  if (json) key(0, out);
  value(r.vin, out);
  json ? key(1, out) : void(out += separator);
  value(ok ? "ok" : "invalid", out);
  json ? key(2, out) : void(out += separator);
  std::array<char, 32> buffer;
  value(reasonOf(r, buffer), out);
  if (json) {
    key(3, out);
    out += '[';
    for (std::size_t i = 0; i < r.suggestions.size(); ++i) {
      if (i > 0) out += ',';
      appendJsonString(r.suggestions[i], out);
    }
    out += ']';
  } else {
    out += separator;
    if (!r.suggestions.empty()) cell(joined(r.suggestions), out);
  }
}

void RecordFormat::writeFields(const BatchRecord& r, std::string& out) const {
  const bool json = kind_ == Kind::kJson;
  const char separator = kind_ == Kind::kTsv ? '\t' : ',';
  const bool ok = r.status == Status::kOk;
  const std::string_view system = !ok                                         ? ""
                                  : r.system == PositionDecoder::System::kCar ? "car"
                                                                              : "truck";
  for (std::size_t i = 0; i + 1 < kColumns - 4; ++i) {  // SYSTEM and all fields but the last
    const std::string_view text = i == 0 ? system : std::string_view(r.window.texts[i - 1]);
    if (json) {
      key(4 + i, out);
      if (ok)
        appendJsonString(text, out);
      else
        out += "null";
    } else {
      out += separator;
      if (ok) cell(text, out);
    }
  }
}

void RecordFormat::writeTail(const BatchRecord& r, std::string_view last, std::string& out) const {
  const bool ok = r.status == Status::kOk;
  if (kind_ == Kind::kJson) {
    key(kColumns - 1, out);
    if (ok)
      appendJsonString(last, out);
    else
      out += "null";
    out += "}\n";
    return;
  }
  out += kind_ == Kind::kTsv ? '\t' : ',';
  if (ok) cell(last, out);
  out += kind_ == Kind::kTsv ? "\n" : "\r\n";
}

void RecordFormat::write(const BatchRecord& r, std::string& out) const {
  if (kind_ == Kind::kText) {
    if (r.status == Status::kOk) {
      out += ClipboardRecord::build([&r](std::string_view name) { return r.window.textOf(name); });
      return;
    }
    out += "VIN(17digit):" + r.vin + "\r\n";
    std::array<char, 32> buffer;
    out += "INVALID: ";
    out += reasonOf(r, buffer);
    out += "\r\n";
    out += "SUGGESTIONS (unverified): " + joined(r.suggestions) + "\r\n";
    return;
  }
  writeHead(r, out);
  writeFields(r, out);
  writeTail(r, r.window.texts[RecordWindow::kFields - 1], out);
}

}  // namespace gmvin
