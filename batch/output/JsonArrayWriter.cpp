#include "output/JsonArrayWriter.h"

namespace gmvin {

void JsonArrayWriter::begin(bool, const InputLayout&, std::string& out) const {
  out += '[';
}

void JsonArrayWriter::end(std::size_t records, std::string& out) const {
  out += records > 0 ? "\n]\n" : "]\n";
}

}  // namespace gmvin
