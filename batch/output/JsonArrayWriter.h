#pragma once

#include "output/JsonWriter.h"

namespace gmvin {

// One JSON array of the objects of JsonWriter, one object a line, written as the records come
// (nothing is held back): "[", the objects joined by ",", "]". An empty run writes "[]".
class JsonArrayWriter : public JsonWriter {
 public:
  JsonArrayWriter() : JsonWriter("\n", "") {}

  void begin(bool header, const InputLayout& input, std::string& out) const override;
  void end(std::size_t records, std::string& out) const override;
  std::string_view separator() const override { return ","; }
};

}  // namespace gmvin
