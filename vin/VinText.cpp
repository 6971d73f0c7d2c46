#include "VinText.h"

#include <algorithm>

namespace gmvin::VinText {
namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string clean(std::string_view input) {
  std::string text;
  clean(input, text);
  return text;
}

void clean(std::string_view input, std::string& out) {
  while (!input.empty() && isBlank(input.front()))
    input.remove_prefix(1);
  while (!input.empty() && isBlank(input.back()))
    input.remove_suffix(1);
  out.assign(input);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

bool isPrintableAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

}  // namespace gmvin::VinText
