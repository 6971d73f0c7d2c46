#include "output/JsonWriter.h"

#include <charconv>

#include "output/OutputText.h"

namespace gmvin {
namespace {

constexpr OutputText::ByteSet kSpecial = OutputText::controlsBut("", "\"\\");

}  // namespace

JsonWriter::JsonWriter(std::string_view before, std::string_view after)
    : before_(before), after_(after) {
  for (std::size_t i = 0; i < RecordColumns::kCount; ++i) {
    if (i > 0) keys_[i] += ',';
    appendString(RecordColumns::names()[i], keys_[i]);
    keys_[i] += ':';
  }
}

void JsonWriter::appendString(std::string_view text, std::string& out, bool input) {
  out += '"';
  OutputText::append(text, kSpecial, out, [input](unsigned char c, std::string& to) {
    if (c == '"') {
      to += "\\\"";
    } else if (c == '\\') {
      to += "\\\\";
    } else if (c == '\n') {
      to += "\\n";
    } else if (input && c == '\t') {
      to += "\\t";
    } else if (input && c == '\r') {
      to += "\\r";
    } else {
      appendStandIn(c, to);
    }
  });
  out += '"';
}

void JsonWriter::writeFile(std::string_view name, std::string& out) const {
  appendString(name, out);
}

void JsonWriter::writeHead(const BatchRecord& r, const RecordSource& source,
                           std::string& out) const {
  out += before_;
  out += '{';
  out += keys_[0];
  out += source.file;
  out += keys_[1];
  char number[24];
  out.append(number, std::to_chars(number, number + sizeof number, source.line).ptr);
  if (source.cells) {
    out += ",\"input\":{";
    for (std::size_t i = 0; i < source.cells->size(); ++i) {
      if (i > 0) out += ',';
      appendString(source.layout->keys[i], out, true);
      out += ':';
      appendString((*source.cells)[i], out, true);
    }
    out += '}';
  }
  out += keys_[2];
  appendString(r.vin, out);
  const bool ok = r.status == BatchRecord::Status::kOk;
  out += keys_[3];
  out += ok ? "\"ok\"" : "\"invalid\"";
  out += keys_[4];
  if (ok) {
    out += "null";
  } else {
    std::array<char, 32> buffer;
    appendString(reasonOf(r, buffer), out);
  }
  out += keys_[5];
  if (!r.warns())
    out += "null";
  else
    appendString(warningOf(r), out);
  out += keys_[6];
  out += '[';
  for (std::size_t i = 0; i < r.suggestions.size(); ++i) {
    if (i > 0) out += ',';
    appendString(r.suggestions[i], out);
  }
  out += ']';
}

void JsonWriter::writeFields(const BatchRecord& r, std::string& out) const {
  const bool ok = r.status == BatchRecord::Status::kOk;
  out += keys_[RecordColumns::kHead];
  if (!ok) {
    out += "null";
  } else {
    out += r.system == PositionDecoder::System::kCar ? "\"car\"" : "\"truck\"";
  }
  for (std::size_t i = 0; i + 1 < RecordWindow::kFields; ++i) {
    out += keys_[RecordColumns::kHead + 1 + i];
    if (ok)
      appendString(r.window.texts[i], out);
    else
      out += "null";
  }
}

void JsonWriter::writeExplain(const BatchRecord& r, std::string& out) {
  const auto appendAnswer = [&out](const DecodeTrail::Answer& a) {
    out += "{\"section\":";
    appendString(a.section, out);
    out += ",\"key\":";
    appendString(a.key, out);
    out += ",\"line\":";
    out += std::to_string(a.line);
    out += '}';
  };
  out += ",\"explain\":{";
  bool first = true;
  for (std::size_t i = 0; i < RecordWindow::kFields; ++i) {
    const std::vector<DecodeTrail::Answer>& answers = r.explain[i];
    if (answers.empty()) continue;
    if (!first) out += ',';
    first = false;
    appendString(RecordColumns::names()[RecordColumns::kHead + 1 + i], out);
    out += ':';
    if (answers.size() == 1) {
      appendAnswer(answers[0]);
      continue;
    }
    out += '[';
    for (std::size_t j = 0; j < answers.size(); ++j) {
      if (j > 0) out += ',';
      appendAnswer(answers[j]);
    }
    out += ']';
  }
  out += '}';
}

void JsonWriter::writeTail(const BatchRecord& r, std::string_view last, std::string& out) const {
  out += keys_[RecordColumns::kCount - 1];
  const bool ok = r.status == BatchRecord::Status::kOk;
  if (ok)
    appendString(last, out);
  else
    out += "null";
  if (ok && r.explained) writeExplain(r, out);
  out += '}';
  out += after_;
}

}  // namespace gmvin
